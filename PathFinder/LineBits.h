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

    // The scans of the lines (TLineScan below), on the bits as they are now.
    class TLineScan Scans() const;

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

// The straight lines of a jump point search on a grid's line bits: a pointer to the
// first line and the words a line, values of their own that a search keeps in
// registers instead of reading them through the bits on every line.
class TLineScan {
public:
    TLineScan(const std::uint64_t* First, std::size_t Words) : First(First), Words(Words) {}

    // Where a scan stopped: At, the position, or -1 at a wall; at a jump point also
    // which of its sides turn (the passable cell beside it on line L - 1 or L + 1
    // follows a clear one) and whether the line goes on past it, read from the
    // words the scan has in hand, so that its caller tests no cell of its own.
    static constexpr std::size_t None = ~std::size_t{0};
    static constexpr unsigned TurnsBefore = 1, TurnsAfter = 2, GoesOn = 4;
    struct TStop {
        std::ptrdiff_t At;
        unsigned Turns;
    };

    // From position P of line L onwards (Up; P 1 or more) or backwards: the first
    // position where the line stops (-1) at a clear bit, or ends at Finish or where
    // a set bit beside the line follows a clear one. The scan reads 64 positions of
    // each of the three lines at a time, from a multiple of 8, the first window
    // holding P - 1 (onwards) or P + 1 (backwards): one load a line.
    template <bool Up>
    [[gnu::always_inline]] TStop Scan(std::size_t L, std::size_t P, std::size_t Finish) const {
        constexpr std::uint64_t All = ~std::uint64_t{0};
        const std::uint64_t* const Here = First + L * Words;
        // The window's first byte; the first position is 8 times it.
        auto Byte = Up ? static_cast<std::ptrdiff_t>((P - 1) / 8)
                       : static_cast<std::ptrdiff_t>((P + 1) / 8) - 7;
        // The positions looked at, P on, each with the one behind it and the one
        // past it in the window: bit I is position Byte * 8 + I.
        const auto Offset = static_cast<unsigned>(static_cast<std::ptrdiff_t>(P) - Byte * 8);
        std::uint64_t Looked =
            Up ? (All << Offset) & (All >> 1) : (All >> (63 - Offset)) & ~std::uint64_t{1};
        for (;;) {
            const std::uint64_t H = Window(Here, Byte), B = Window(Here - Words, Byte),
                                A = Window(Here + Words, Byte);
            const std::uint64_t TurnB = Up ? B & ~(B << 1) : B & ~(B >> 1);
            const std::uint64_t TurnA = Up ? A & ~(A << 1) : A & ~(A >> 1);
            std::uint64_t Stop = ~H | TurnB | TurnA;
            if (Finish != None) {
                const std::size_t D = Finish - static_cast<std::size_t>(Byte * 8);
                if (D < 64)
                    Stop |= std::uint64_t{1} << D;
            }
            Stop &= Looked;
            if (Stop == 0) {
                Byte += Up ? 7 : -7;
                Looked = Up ? (All << 7) & (All >> 1) : (All >> 7) & ~std::uint64_t{1};
                continue;
            }
            const int Bit = Up ? __builtin_ctzll(Stop) : 63 - __builtin_clzll(Stop);
            if ((H >> Bit & 1) == 0)
                return {-1, 0};
            const std::uint64_t On = (Up ? H >> 1 : H << 1) >> Bit & 1;
            const auto Turns =
                static_cast<unsigned>((TurnB >> Bit & 1) | (TurnA >> Bit & 1) << 1 | On << 2);
            return {Byte * 8 + Bit, Turns};
        }
    }

private:
    // Positions Byte * 8 to Byte * 8 + 63 of the line at Line, Byte -8 or more. The
    // padding words make every read safe.
    static std::uint64_t Window(const std::uint64_t* Line, std::ptrdiff_t Byte) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // The bits in the order of the bytes: one load of eight bytes.
        std::uint64_t V;
        std::memcpy(&V, reinterpret_cast<const unsigned char*>(Line) + Byte, sizeof V);
        return V;
#else
        const std::ptrdiff_t W = (Byte + 8) / 8 - 1;
        const auto S = static_cast<unsigned>(Byte - W * 8) * 8;
        return (Line[W] >> S) | (Line[W + 1] << 1 << (63 - S));
#endif
    }

    const std::uint64_t* First;
    std::size_t Words;
};

inline TLineScan TLineBits::Scans() const {
    return {Line(0), Words};
}
