// A whole stream converted to UTF-8 piece by piece, for output that streams.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

class TCodingConverter;
class TStream;

// Reads the stream from its position in pieces of about `pieceSize` bytes, cuts each
// after its last line break (a CR or LF, a whole unit in UTF-16) so that no character is
// split, and hands each cut's UTF-8 to `write`: the same bytes, all told, as converting
// the whole text at once with its start marked. Memory stays at a piece plus the longest
// line.
void DecodeStream(TStream& stream, TCodingConverter& converter, const std::function<void(std::string_view)>& write,
                  std::size_t pieceSize = 256 * 1024);
