// SPDX-License-Identifier: MIT
#include "Arguments.h"

#include <charconv>
#include <string_view>

namespace {

// Decimal digits only: no sign, no space, nothing after.
std::optional<unsigned long long> Digits(std::string_view Text) {
    // The empty test comes first because front() needs a character to read.
    if (Text.empty() || Text.front() < '0' || Text.front() > '9')
        return std::nullopt;
    unsigned long long Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    // from_chars stops at the first non-digit without an error, so "12x" gives 12 with End at the
    // x; comparing End refuses it. A number above 64 bits sets Error instead.
    if (Error != std::errc() || End != Text.data() + Text.size())
        return std::nullopt;
    return Value;
}

} // namespace

TGridPoint ParseCoordinates(const std::string& Option, const std::string& Text, int High) {
    const std::string_view All(Text);
    const std::size_t Comma = All.find(',');
    // Both stay empty when there is no comma, so that case ends in the same usage error as a bad
    // number.
    std::optional<unsigned long long> X, Y;
    if (Comma != std::string_view::npos) {
        X = Digits(All.substr(0, Comma));
        // Only the first comma splits: "1,2,3" leaves "2,3" for Y, which Digits refuses.
        Y = Digits(All.substr(Comma + 1));
    }
    const auto InRange = [High](const std::optional<unsigned long long>& V) {
        // Compared at full width before the cast to int, so 4294967297 is refused rather than
        // wrapping to 1. High must not be negative, or the cast makes it a huge bound.
        return V && *V >= 1 && *V <= static_cast<unsigned long long>(High);
    };
    if (!InRange(X) || !InRange(Y))
        throw EUsageError{Option + " wants X,Y: two whole numbers in 1.." + std::to_string(High) +
                          " with a comma between them and nothing else, not '" + Text + "'"};
    return {static_cast<int>(*X), static_cast<int>(*Y)};
}

TGridPoint ParseCell(const std::string& Option, const std::string& Text) {
    return ParseCoordinates(Option, Text, MapSize);
}

// An absent option gives no cell; one that is present but malformed still throws.
std::optional<TGridPoint> ParseCell(const std::string& Option,
                                    const std::optional<std::string>& Text) {
    if (!Text)
        return std::nullopt;
    return ParseCell(Option, *Text);
}

std::uint64_t ParseSeed(const std::string& Option, const std::string& Text) {
    const std::optional<unsigned long long> N = Digits(Text);
    if (!N)
        throw EUsageError{Option + " wants a whole number in 0..18446744073709551615, not '" +
                          Text + "'"};
    return *N;
}

double ParseShare(const std::string& Option, const std::string& Text) {
    double Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    // A failed parse leaves Value at 0, which is in range, so Error has to be tested too. The
    // range test is negated so that "nan", which from_chars accepts, fails it.
    if (Text.empty() || Error != std::errc() || End != Text.data() + Text.size() ||
        !(Value >= 0.0 && Value <= 1.0))
        throw EUsageError{Option + " wants a number from 0 to 1 (such as 0.25), not '" + Text +
                          "'"};
    return Value;
}

int ParseCount(const std::string& Option, const std::string& Text, int High) {
    const std::optional<unsigned long long> N = Digits(Text);
    // Zero passes Digits and is refused here.
    if (!N || *N < 1 || *N > static_cast<unsigned long long>(High))
        throw EUsageError{Option + " wants a whole number in 1.." + std::to_string(High) +
                          ", not '" + Text + "'"};
    return static_cast<int>(*N);
}

std::string FileMessage(const std::string& Path, const std::string& What) {
    return Path + ": " + What;
}
