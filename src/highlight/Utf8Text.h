// Windows-1252 text appended as UTF-8 that is safe to print: control bytes become visible symbols.
#pragma once

#include <cstddef>
#include <string_view>

class TOutputBuffer;

enum class TUtf8Escape { ueTerminal, ueHtml };

// Appends bytes as UTF-8. Tabs stay; every other control byte (C0 and DEL) becomes its
// Unicode control picture, so no byte of a file reaches a terminal as a command. For
// HTML, &, <, > and " become entities as well.
void AppendUtf8Text(TOutputBuffer& out, std::string_view bytes, TUtf8Escape escape);
// The same for bytes inside a larger text that may be read up to readableEnd, so that
// short pieces of it can be converted a whole block at a time.
void AppendUtf8Text(TOutputBuffer& out, std::string_view bytes, TUtf8Escape escape, const char* readableEnd);

// The room a conversion of a number of bytes straight into memory needs.
constexpr std::size_t Utf8Room(std::size_t bytes) { return bytes * 6 + 16; }
// The conversion for one escape kind straight into memory with Utf8Room(bytes.size())
// bytes of room; returns the end of what it wrote. Memory behind the bytes may be read
// up to readableEnd. For callers that convert many short pieces.
using TUtf8Writer = char* (*)(char* out, std::string_view bytes, const char* readableEnd);
TUtf8Writer Utf8WriterFor(TUtf8Escape escape);
