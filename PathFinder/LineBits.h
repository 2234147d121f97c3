// SPDX-License-Identifier: MIT
// The passable cells of a grid as bits, line by line: a jump point search runs its
// straight lines 64 cells at a time on them. The grid keeps one set by rows and
// one by columns and mends them cell by cell as its terrain changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TLineBits {
public:
    static constexpr std::size_t None = ~std::size_t{0};

    TLineBits() = default;
    // Lines lines of Length positions, every bit clear. Each line is padded with an
    // empty word on both sides and the lines with an empty line on both sides, so
    // that a scan looks at its neighbours without tests.
    TLineBits(std::size_t Lines, std::size_t Length)
        : Words(Length / 64 + 3), Store((Lines + 2) * Words, 0) {}

    void Set(std::size_t L, std::size_t P, bool On) {
        std::uint64_t& W = Line(L)[P / 64];
        const std::uint64_t Bit = std::uint64_t{1} << (P % 64);
        W = On ? W | Bit : W & ~Bit;
    }
    bool At(std::size_t L, std::size_t P) const { return (Line(L)[P / 64] >> (P % 64) & 1) != 0; }

    // From position P of line L onwards (Up) or backwards: the first position
    // where the line stops (-1) at a clear bit, or ends at Finish or where a set
    // bit beside the line follows a clear one.
    std::ptrdiff_t Scan(std::size_t L, std::size_t P, bool Up, std::size_t Finish) const {
        const std::uint64_t* const Here = Line(L);
        const std::uint64_t* const Before = Here - Words;
        const std::uint64_t* const After = Here + Words;
        auto W = static_cast<std::ptrdiff_t>(P / 64);
        const unsigned Bit = P % 64;
        std::uint64_t Keep = Up ? ~std::uint64_t{0} << Bit : ~std::uint64_t{0} >> (63 - Bit);
        for (;; W += Up ? 1 : -1) {
            std::uint64_t Stop = ~Here[W];
            for (const std::uint64_t* Side : {Before, After}) {
                const std::uint64_t S = Side[W];
                const std::uint64_t Behind =
                    Up ? (S << 1) | (Side[W - 1] >> 63) : (S >> 1) | (Side[W + 1] << 63);
                Stop |= S & ~Behind;
            }
            if (Finish != None && static_cast<std::ptrdiff_t>(Finish / 64) == W)
                Stop |= std::uint64_t{1} << (Finish % 64);
            Stop &= Keep;
            Keep = ~std::uint64_t{0};
            if (Stop == 0)
                continue;
            const int At = Up ? __builtin_ctzll(Stop) : 63 - __builtin_clzll(Stop);
            if ((Here[W] >> At & 1) == 0)
                return -1;
            return W * 64 + At;
        }
    }

private:
    const std::uint64_t* Line(std::size_t L) const { return Store.data() + (L + 1) * Words + 1; }
    std::uint64_t* Line(std::size_t L) { return Store.data() + (L + 1) * Words + 1; }

    std::size_t Words = 0;
    std::vector<std::uint64_t> Store;
};
