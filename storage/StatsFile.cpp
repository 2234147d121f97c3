#include "StatsFile.h"

#include "SafeFile.h"

#include <array>
#include <cstdint>

namespace {

// Unicode of the bytes 0x80..0xFF of Windows-1251; 0x98 has no character.
constexpr std::array<char16_t, 64> High{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char EncodeChar(char16_t C) {
    if (C < 0x80)
        return static_cast<char>(C);
    if (C >= 0x0410 && C <= 0x044F)
        return static_cast<char>(0xC0 + (C - 0x0410));
    for (std::size_t i = 0; i < High.size(); ++i)
        if (High[i] == C)
            return static_cast<char>(0x80 + i);
    return '?';
}

bool IsLineBreak(char16_t C) {
    return C == u'\n' || C == 0x2028 || C == 0x2029;
}

} // namespace

std::string EncodeStatsText(std::u16string_view Text) {
    std::string Bytes;
    Bytes.reserve(Text.size() + Text.size() / 16);
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char16_t C = Text[i];
        if (C == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
            continue; // the '\n' that follows writes the CR LF
        if (IsLineBreak(C)) {
            Bytes += "\r\n";
        } else if (C >= 0xD800 && C <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
                   Text[i + 1] <= 0xDFFF) {
            Bytes += '?'; // one character outside the code page, two UTF-16 units
            ++i;
        } else {
            Bytes += EncodeChar(C);
        }
    }
    return Bytes;
}

void SaveStatsFile(const std::string& Path, std::u16string_view Text) {
    WriteFileSafely(Path, EncodeStatsText(Text));
}
