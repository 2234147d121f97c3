// SPDX-License-Identifier: MIT
#include "CellArray.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace GridDetail {

namespace {

// The size of a huge page on the machines we know (x86-64 and arm64 with 4 KiB
// pages); elsewhere the advice is merely wasted.
constexpr std::size_t HugePage = std::size_t{2} << 20;

} // namespace

TZeroedBlock::TZeroedBlock(std::size_t Bytes) {
    if (Bytes == 0)
        return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (Bytes >= HugePage) {
        // A mapping one huge page longer than asked, cut down to a stretch that
        // starts and ends on a huge page's boundary, so that every part of it can
        // be one.
        const std::size_t Length = (Bytes + HugePage - 1) / HugePage * HugePage;
        void* const Raw = mmap(nullptr, Length + HugePage, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (Raw != MAP_FAILED) {
            const auto Begin = reinterpret_cast<std::uintptr_t>(Raw);
            const std::uintptr_t Aligned = (Begin + HugePage - 1) / HugePage * HugePage;
            if (Aligned > Begin)
                munmap(Raw, Aligned - Begin);
            const std::uintptr_t Tail = Begin + Length + HugePage - (Aligned + Length);
            if (Tail > 0)
                munmap(reinterpret_cast<void*>(Aligned + Length), Tail);
            Data_ = reinterpret_cast<void*>(Aligned);
            madvise(Data_, Length, MADV_HUGEPAGE);
            Mapped = Length;
            return;
        }
    }
#endif
    // The C library hands out large blocks as fresh zero pages, and clears small
    // ones itself.
    Data_ = std::calloc(Bytes, 1);
    if (Data_ == nullptr)
        throw std::bad_alloc();
}

TZeroedBlock::~TZeroedBlock() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (Mapped > 0) {
        munmap(Data_, Mapped);
        return;
    }
#endif
    std::free(Data_);
}

} // namespace GridDetail
