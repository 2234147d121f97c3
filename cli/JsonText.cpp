// SPDX-License-Identifier: MIT
#include "JsonText.h"

namespace {

// Lets names that are not UTF-8 appear in JSON: the library's strict dump serves as the UTF-8
// test, a name that fails it gets a second, escaped entry, and the final dump replaces faulty
// bytes instead of throwing.
bool IsUtf8(const std::string& Text) {
    try {
        (void)nlohmann::json(Text).dump(); // strict: refuses what is not UTF-8
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

} // namespace

std::string EscapedBytes(std::string_view Bytes) {
    static const char Hex[] = "0123456789abcdef";
    std::string Out;
    for (const char C : Bytes) {
        const auto B = static_cast<unsigned char>(C);
        // The backslash is escaped too, so a name holding the four characters \xff comes out as
        // \x5cxff and cannot pass for the byte.
        if (B >= 0x20 && B < 0x7F && B != '\\') {
            Out += C;
        } else {
            Out += "\\x";
            Out += Hex[B >> 4];
            Out += Hex[B & 15];
        }
    }
    return Out;
}

void PutName(nlohmann::ordered_json& Object, const std::string& Key, const std::string& Name) {
    Object[Key] = Name;
    if (!IsUtf8(Name))
        Object[Key + "_bytes"] = EscapedBytes(Name);
}

std::string JsonLine(const nlohmann::ordered_json& Object) {
    return Object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
