// SPDX-License-Identifier: MIT
// A random source that gives the same numbers on every machine and with every
// standard library: splitmix64, and our own reduction to a range. The standard
// distributions are not used because their output differs between libraries.
#pragma once

#include <cstdint>

class TSeededRandom {
public:
    explicit TSeededRandom(std::uint64_t Seed) : State(Seed) {}

    std::uint64_t Next() {
        std::uint64_t Z = (State += 0x9e3779b97f4a7c15ull);
        Z = (Z ^ (Z >> 30)) * 0xbf58476d1ce4e5b9ull;
        Z = (Z ^ (Z >> 27)) * 0x94d049bb133111ebull;
        return Z ^ (Z >> 31);
    }

    // 0 .. N - 1 without the bias of a plain modulo: draws below the threshold,
    // which would make the low values likelier, are drawn again.
    std::uint32_t Below(std::uint32_t N) {
        const std::uint64_t Threshold = (0 - static_cast<std::uint64_t>(N)) % N;
        for (;;) {
            const std::uint64_t R = Next();
            if (R >= Threshold)
                return static_cast<std::uint32_t>(R % N);
        }
    }

    // True with probability P (0..1). P * 2^53 is exact, so the comparison is
    // the same on every machine.
    bool Chance(double P) { return static_cast<double>(Next() >> 11) < P * 9007199254740992.0; }

private:
    std::uint64_t State;
};
