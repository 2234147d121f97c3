// SPDX-License-Identifier: MIT
// The passable cells of a grid as bits, line by line: a jump point search runs its
// straight lines 64 cells at a time on them. The grid keeps one set by rows and
// one by columns and mends them cell by cell as its terrain changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

    // Sets the bits of Bits in word W of line L (positions W * 64 up).
    void SetWord(std::size_t L, std::size_t W, std::uint64_t Bits) { Line(L)[W] |= Bits; }

    void Set(std::size_t L, std::size_t P, bool On) {
        std::uint64_t& W = Line(L)[P / 64];
        const std::uint64_t Bit = std::uint64_t{1} << (P % 64);
        W = On ? W | Bit : W & ~Bit;
    }

    // From position P of line L onwards (Up) or backwards: the first position
    // where the line stops (-1) at a clear bit, or ends at Finish or where a set
    // bit beside the line follows a clear one.
    template <bool Up>
    [[gnu::always_inline]] std::ptrdiff_t Scan(std::size_t L, std::size_t P,
                                               std::size_t Finish) const {
        constexpr std::uint64_t All = ~std::uint64_t{0};
        constexpr std::ptrdiff_t Next = Up ? 1 : -1;
        const std::uint64_t* const Here = Line(L);
        const std::uint64_t* const Before = Here - Words;
        const std::uint64_t* const After = Here + Words;
        auto W = static_cast<std::ptrdiff_t>(P / 64);
        // No word of a line lies at -2: a scan without a finish never meets it.
        const std::ptrdiff_t FinishWord =
            Finish == None ? -2 : static_cast<std::ptrdiff_t>(Finish / 64);
        const std::uint64_t FinishBit = std::uint64_t{1} << (Finish % 64);
        std::uint64_t Keep = Up ? All << (P % 64) : All >> (63 - P % 64);
        for (;; W += Next) {
            const std::uint64_t H = Here[W], B = Before[W], A = After[W];
            const std::uint64_t BehindB =
                Up ? (B << 1) | (Before[W - 1] >> 63) : (B >> 1) | (Before[W + 1] << 63);
            const std::uint64_t BehindA =
                Up ? (A << 1) | (After[W - 1] >> 63) : (A >> 1) | (After[W + 1] << 63);
            std::uint64_t Stop = ~H | (B & ~BehindB) | (A & ~BehindA);
            if (W == FinishWord)
                Stop |= FinishBit;
            Stop &= Keep;
            Keep = All;
            if (Stop == 0)
                continue;
            const int At = Up ? __builtin_ctzll(Stop) : 63 - __builtin_clzll(Stop);
            if ((H >> At & 1) == 0)
                return -1;
            return W * 64 + At;
        }
    }

    // The nine bits of the 3 x 3 block around position P (1 or more) of line L (1
    // or more): line L - 1 in bits 0-2, L in 3-5, L + 1 in 6-8, each from P - 1 up.
    // The padding words and lines make every read safe.
    unsigned Block(std::size_t L, std::size_t P) const {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // The bits in the order of the bytes: two bytes from the one that holds
        // P - 1 hold all three, one load a line.
        const auto* const Here = reinterpret_cast<const unsigned char*>(Line(L)) + (P - 1) / 8;
        const unsigned B = (P - 1) % 8;
        const std::size_t Next = Words * sizeof(std::uint64_t);
        const auto Three = [B](const unsigned char* At) {
            std::uint16_t V;
            std::memcpy(&V, At, sizeof V);
            return (static_cast<unsigned>(V) >> B) & 7u;
        };
        return Three(Here - Next) | Three(Here) << 3 | Three(Here + Next) << 6;
#else
        const std::uint64_t* const Here = Line(L) + (P - 1) / 64;
        const unsigned B = (P - 1) % 64;
        const auto Three = [B](const std::uint64_t* W) {
            return static_cast<unsigned>(((W[0] >> B) | (W[1] << 1 << (63 - B))) & 7);
        };
        return Three(Here - Words) | Three(Here) << 3 | Three(Here + Words) << 6;
#endif
    }

private:
    const std::uint64_t* Line(std::size_t L) const {
        return Store.data() + (L + 1) * Words + 1;
    }
    std::uint64_t* Line(std::size_t L) {
        return Store.data() + (L + 1) * Words + 1;
    }

    std::size_t Words = 0;
    std::vector<std::uint64_t> Store;
};
