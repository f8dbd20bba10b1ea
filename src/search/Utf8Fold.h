// Lower-casing UTF-8 text without changing its length, for searching it case-insensitively.
#pragma once

#include <string>
#include <string_view>

namespace Utf8Fold {

// Writes `text` lower-cased into `out`, byte for byte the same length, so offsets in
// the result are offsets in the text: ASCII capitals, and the capitals below U+0800
// (Latin, Greek, Cyrillic, Armenian) whose small letter is also below U+0800. Other
// bytes, invalid sequences included, are copied unchanged.
void LowerSameLength(std::string_view text, std::string& out);

} // namespace Utf8Fold
