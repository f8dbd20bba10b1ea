// Windows-1252 text appended as UTF-8 that is safe to print: control bytes become visible symbols.
#pragma once

#include <cstddef>
#include <string_view>

class TOutputBuffer;

// ueTerminal and ueHtml: tabs stay; every other control byte (C0 and DEL) becomes its
// Unicode control picture, so no byte of a file reaches a terminal as a command. For
// HTML, &, <, > and " become entities as well. ueHtmlBlanks: the entities, and C0
// controls other than tab become blanks, as the view draws them (for the clipboard).
enum class TUtf8Escape { ueTerminal, ueHtml, ueHtmlBlanks };

// What the bytes stand for: Windows-1252, or UTF-8 where an invalid byte becomes U+FFFD.
// UTF-8 text is written with the ueHtmlBlanks escapes only.
enum class TByteCoding { bcWindows1252, bcUtf8 };

// The entity that stands for a markup character in HTML; empty for any other.
std::string_view HtmlEntity(char32_t c);

// Appends Windows-1252 bytes as UTF-8 with the escapes.
void AppendUtf8Text(TOutputBuffer& out, std::string_view bytes, TUtf8Escape escape);
// The same for bytes inside a larger text that may be read up to readableEnd, so that
// short pieces of it can be converted a whole block at a time.
void AppendUtf8Text(TOutputBuffer& out, std::string_view bytes, TUtf8Escape escape, const char* readableEnd);

// The room a conversion of a number of bytes straight into memory needs.
constexpr std::size_t Utf8Room(std::size_t bytes) { return bytes * 6 + 16; }
// The conversion for one escape kind straight into memory with Utf8Room(bytes.size())
// bytes of room; returns the end of what it wrote. Memory behind the bytes may be read
// up to readableEnd. For callers that convert many short pieces.
// A UTF-8 text must not be cut inside a sequence (see Utf8PieceEnd).
using TUtf8Writer = char* (*)(char* out, std::string_view bytes, const char* readableEnd);
TUtf8Writer Utf8WriterFor(TUtf8Escape escape, TByteCoding coding = TByteCoding::bcWindows1252);

// Where to end a piece of UTF-8 text that should end near `at` (0 < at <= text.size())
// without changing how it decodes: before a byte that cannot continue a sequence.
std::size_t Utf8PieceEnd(std::string_view text, std::size_t at);
