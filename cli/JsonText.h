// SPDX-License-Identifier: MIT
// JSON text of the runner's output. File names are bytes, and JSON holds text:
// a name that is not UTF-8 is shown with its faults replaced, and its bytes
// are given beside it so that two such names stay apart.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// Sets Object[Key] to Name; where Name is not UTF-8, also Object[Key + "_bytes"]
// to its bytes with every byte outside printable ASCII, and the backslash, as
// \xHH.
void PutName(nlohmann::ordered_json& Object, const std::string& Key, const std::string& Name);

// The bytes as PutName gives them.
std::string EscapedBytes(std::string_view Bytes);

// One line of JSON; text that is not UTF-8 (a message naming such a file) is
// replaced, not refused.
std::string JsonLine(const nlohmann::ordered_json& Object);
