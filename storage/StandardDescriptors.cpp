// SPDX-License-Identifier: MIT
#include "StandardDescriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool OpenMissingStandardDescriptors() {
    for (int Fd = 0; Fd <= 2; ++Fd) {
        if (::fcntl(Fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is Fd itself, as all below it are open.
        const int Null = ::open("/dev/null", O_RDWR);
        if (Null < 0)
            return false;
        if (Null != Fd) {
            ::close(Null);
            return false;
        }
    }
    return true;
}
