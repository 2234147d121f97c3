// SPDX-License-Identifier: MIT
#include "StatsFile.h"

#include "FileError.h"
#include "SafeFile.h"

#include <cerrno>
#include <iconv.h>

namespace {

// Turns UTF-16 text into Windows-1251 bytes with CR LF breaks and hands them to WriteFileSafely in
// one piece. EncodeStatsText cuts the text at its line breaks and passes each run to one
// TConverter, which appends to a shared output string. Encoding ends before the save begins, so a
// converter that cannot be opened leaves the target alone. AsStatisticsFileError stands apart: it
// takes an error already thrown and changes how it is reported.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the text is handed to iconv as UTF-16LE");

bool IsLineBreak(char16_t C) {
    return C == u'\n' || C == 0x2028 || C == 0x2029;
}

bool IsHighSurrogate(char16_t C) {
    return C >= 0xD800 && C <= 0xDBFF;
}
bool IsLowSurrogate(char16_t C) {
    return C >= 0xDC00 && C <= 0xDFFF;
}

class TConverter {
public:
    TConverter() : Cd(iconv_open("CP1251", "UTF-16LE")) {
        // A throw here skips the destructor, so iconv_close is not called on the failed handle.
        if (Cd == reinterpret_cast<iconv_t>(-1))
            throw EInOutError(TFileCode::CannotEncode, std::string(), TFileStage::Write, errno,
                              "Windows-1251 is not available: I/O error " + std::to_string(errno));
    }
    ~TConverter() { iconv_close(Cd); }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    // Appends Run, which holds no line break, to Out. Every character the code
    // page lacks becomes one '?', a pair of surrogates included.
    void Append(std::u16string_view Run, std::string& Out) {
        char* In = const_cast<char*>(reinterpret_cast<const char*>(Run.data()));
        std::size_t InLeft = Run.size() * 2;
        while (InLeft > 0) {
            // A character takes one byte of the code page at most.
            const std::size_t Done = Out.size();
            // Room for one byte per remaining UTF-16 unit; the resize after the call cuts off what
            // iconv left unused.
            Out.resize(Done + InLeft / 2);
            char* OutP = Out.data() + Done;
            std::size_t OutLeft = InLeft / 2;
            const std::size_t R = iconv(Cd, &In, &InLeft, &OutP, &OutLeft);
            // Saved at once, as the resize below may change errno.
            const int Error = errno;
            Out.resize(static_cast<std::size_t>(OutP - Out.data()));
            if (R != static_cast<std::size_t>(-1))
                break;
            if (Error == E2BIG)
                continue;
            // EILSEQ or EINVAL: a character outside the code page, or half a pair.
            const auto* Unit = reinterpret_cast<const char16_t*>(In);
            // The length test comes first, so Unit[1] is not read past the run. D83D DE00 counts
            // as 2 units and gives one '?'; a lone D83D counts as 1.
            const std::size_t Units =
                InLeft >= 4 && IsHighSurrogate(Unit[0]) && IsLowSurrogate(Unit[1]) ? 2 : 1;
            Out += '?';
            In += Units * 2;
            InLeft -= Units * 2;
            iconv(Cd, nullptr, nullptr, nullptr, nullptr);
        }
    }

private:
    iconv_t Cd;
};

} // namespace

std::string EncodeStatsText(std::u16string_view Text) {
    TConverter Converter;
    std::string Bytes;
    Bytes.reserve(Text.size() + Text.size() / 16);
    std::size_t RunStart = 0;
    // i goes one past the last unit to flush the final run, which gets no CR LF: "a\nb" becomes
    // "a\r\nb".
    for (std::size_t i = 0; i <= Text.size(); ++i) {
        if (i < Text.size() && !IsLineBreak(Text[i]))
            continue;
        std::size_t RunEnd = i;
        if (i < Text.size() && Text[i] == u'\n' && RunEnd > RunStart && Text[RunEnd - 1] == u'\r')
            --RunEnd; // the CR of a CR LF the text already holds
        Converter.Append(Text.substr(RunStart, RunEnd - RunStart), Bytes);
        if (i < Text.size())
            Bytes += "\r\n";
        RunStart = i + 1;
    }
    return Bytes;
}

void SaveStatsFile(const std::string& Path, std::u16string_view Text) {
    WriteFileSafely(Path, EncodeStatsText(Text));
}

EInOutError AsStatisticsFileError(const EInOutError& E) {
    if (E.Stage != TFileStage::Open)
        return E;
    switch (E.Code) {
    case TFileCode::FileNotFound:
    case TFileCode::InvalidFilename:
    case TFileCode::TooManyOpenFiles:
    case TFileCode::AccessDenied:
    case TFileCode::Folder:
    case TFileCode::DiskFull:
    case TFileCode::SystemError:
        // The system error is kept, but E.Detail is not passed on.
        return EInOutError(TFileCode::CannotCreateFile, E.Path, E.Stage, E.SystemError);
    default:
        return E;
    }
}
