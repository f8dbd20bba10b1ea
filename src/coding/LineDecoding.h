// A document's lines shown in a coding that is not shown byte for byte: converted to UTF-8.
#pragma once

#include <string_view>

class TCodingConverter;
class TLineList;

// The same lines in UTF-8, one for one: no code page this program reads has a
// line break inside a character, so the lines are converted as one text. A
// byte-order mark at the start is dropped.
TLineList DecodeLines(const TLineList& lines, TCodingConverter& converter);

// A whole text converted first and split after: UTF-16, whose line breaks are
// not the bytes CR and LF.
TLineList DecodeText(std::string_view bytes, TCodingConverter& converter);
