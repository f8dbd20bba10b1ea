// Byte-string path arithmetic for the walk, the project model and the file search: joining, "." and "..", names, case folding.
#pragma once

#include <string>
#include <string_view>

// Paths are bytes as the file system holds them, '/'-separated; nothing here touches
// the disk. Project files written on Windows use '\', which ToSlashes turns around.
namespace BytePath {

std::string ToSlashes(std::string_view path);
// "dir/rel", or rel itself when it is absolute; an empty dir leaves rel relative.
std::string Join(std::string_view dir, std::string_view rel);
// Takes out "." and "x/.." lexically, as Windows tools read project paths; ".." at
// the start of a relative path stays (it leaves the tree, and stays resolvable).
std::string Normalize(std::string_view path);
// "a/b/c.pas" gives "a/b"; "c.pas" gives "", "/c.pas" gives "/".
std::string DirName(std::string_view path);
std::string_view BaseName(std::string_view path);
// The base name without its last extension: "Unit1.pas" gives "Unit1", ".x" gives ".x".
std::string_view Stem(std::string_view path);
// The last extension, dot included, lower-cased; empty when there is none.
std::string LowerExtension(std::string_view path);
// Without the blanks and control characters at either end, as paths in project files are read.
std::string_view TrimBlanks(std::string_view text);
// ASCII letters folded; other bytes, UTF-8 included, stay as they are.
std::string AsciiLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Case-insensitive order with the byte order breaking ties, so it is total.
bool LessIgnoreCase(std::string_view a, std::string_view b);

} // namespace BytePath
