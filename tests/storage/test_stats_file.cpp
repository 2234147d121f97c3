// SPDX-License-Identifier: MIT
#include "FileError.h"
#include "StatsFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

// glibc's own table of the code page, for comparing every character against.
std::string Iconv1251(char16_t C) {
    iconv_t Cd = iconv_open("CP1251", "UTF-16LE");
    // UTF-16LE wants the low byte first and takes no byte order mark.
    char In[2] = {static_cast<char>(C & 0xFF), static_cast<char>(C >> 8)};
    char Out[8];
    char* InP = In;
    char* OutP = Out;
    std::size_t InLeft = 2, OutLeft = sizeof Out;
    const std::size_t R = iconv(Cd, &InP, &InLeft, &OutP, &OutLeft);
    iconv_close(Cd);
    // iconv fails on a character the code page lacks; the question mark is what the encoder must
    // write for it.
    if (R == static_cast<std::size_t>(-1))
        return "?";
    // OutLeft counts unused bytes: one byte written leaves 7 of 8, so the result has length 1.
    return std::string(Out, sizeof Out - OutLeft);
}

TEST(StatsText, EncodesEveryCharacterAsTheCodePageDoes) {
    // Stops short of the surrogates, which are no characters by themselves; the table below covers
    // them.
    for (char32_t C = 1; C < 0xD800; ++C) {
        // The encoder turns breaks such as \n into two bytes, so iconv's one-to-one answer does
        // not apply.
        if (C == u'\n' || C == u'\r' || C == 0x2028 || C == 0x2029)
            continue;
        const std::u16string One(1, static_cast<char16_t>(C));
        ASSERT_EQ(EncodeStatsText(One), Iconv1251(static_cast<char16_t>(C))) << std::hex << C;
    }
}

struct TTextCase {
    const char* Name;
    std::u16string Text;
    std::string Bytes;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in place of a byte
// dump.
void PrintTo(const TTextCase& C, std::ostream* S) {
    *S << C.Name;
}

class StatsTextOf : public ::testing::TestWithParam<TTextCase> {};

TEST_P(StatsTextOf, HasCrLfLineBreaks) {
    EXPECT_EQ(EncodeStatsText(GetParam().Text), GetParam().Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StatsTextOf,
    ::testing::Values(
        TTextCase{"Empty", u"", ""},
        TTextCase{"Lines", u"Пути не существует!\n---\n",
                  "\xCF\xF3\xF2\xE8 \xED\xE5 \xF1\xF3\xF9\xE5\xF1\xF2\xE2\xF3\xE5\xF2!\r\n---\r\n"},
        TTextCase{"NoFinalBreak", u"a\nb", "a\r\nb"}, TTextCase{"AlreadyCrLf", u"a\r\nb", "a\r\nb"},
        TTextCase{"SurrogatePair", u"x\U0001F600y", "x?y"},
        TTextCase{"YoAndNumero", u"Ёё№", "\xA8\xB8\xB9"},
        TTextCase{"NoBreakSpace", u"a\u00A0b",
                  "a\xA0"
                  "b"},
        TTextCase{"ParagraphAndLineSeparators", u"a\u2029b\u2028c", "a\r\nb\r\nc"},
        TTextCase{"LoneSurrogates", std::u16string{u'a', 0xD800, u'b', 0xDC00, u'c', 0xD83D},
                  "a?b?c?"},
        TTextCase{"OutsideAmongCyrillic", u"ж€жΩж", "\xE6\x88\xE6?\xE6"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(StatsFile, IsCreatedAnew) {
    TTempDir Dir;
    // Longer than the 35 bytes saved next, so any old content left behind would show.
    WriteBytes(Dir.File("a.sts"), std::string(500, 'z'));
    SaveStatsFile(Dir.File("a.sts"), u"Выход и автосохранение статистики\n");
    EXPECT_EQ(ReadBytes(Dir.File("a.sts")),
              "\xC2\xFB\xF5\xEE\xE4 \xE8 \xE0\xE2\xF2\xEE\xF1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE8\xE5 "
              "\xF1\xF2\xE0\xF2\xE8\xF1\xF2\xE8\xEA\xE8\r\n");
}

} // namespace
