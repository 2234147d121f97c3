/* SPDX-License-Identifier: MIT */
/* The floor for the runner's start-up: a trivial C program that opens a file,
 * reads it to the end and prints its size. scripts/bench.sh times it beside
 * `astar-grid-cli find` on the same file.
 *   astar-read-file FILE */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static char buffer[1 << 16];
    long size = 0;
    ssize_t n;
    int fd;
    if (argc != 2 || (fd = open(argv[1], O_RDONLY)) < 0)
        return 2;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        size += n;
    close(fd);
    printf("%ld\n", size);
    return n < 0 ? 2 : 0;
}
