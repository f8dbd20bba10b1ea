// UTF-8 helpers for the form model: validity, appending a code point, counting characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8 {

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValid(std::string_view text);

// Appends the UTF-8 form of cp; surrogates and values above U+10FFFF become U+FFFD.
void Append(std::string& out, char32_t cp);

// Decodes the character at text[at] (text must be valid UTF-8) and moves at past it.
char32_t Next(std::string_view text, std::size_t& at);

// The number of characters in valid UTF-8 text.
std::size_t Length(std::string_view text);

} // namespace Utf8
