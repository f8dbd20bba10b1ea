// Reading the text form of a form into its object tree.
#pragma once

#include "forms/FormModel.h"

#include <string_view>

// Builds the tree from text form bytes. The bytes are taken as UTF-8 when they are valid UTF-8 (a
// byte-order mark is skipped), else as Windows-1252; "#nnn" below 256 names a Windows-1252 byte,
// above it a Unicode code point (UTF-16 surrogate pairs are joined). Never fails: on malformed text
// the tree holds the objects read up to that point, and messages says where and why it stopped.
// Work and memory grow linearly with the input; objects nest to any depth.
TFormTree ReadFormText(std::string_view bytes);

// Reading stops after this many objects, with a message.
inline constexpr std::size_t kMaxFormObjects = 1'000'000;
