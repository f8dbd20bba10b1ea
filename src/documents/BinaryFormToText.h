// Converting a binary form stream to its text form.
#pragma once

class TStream;

// Nesting deeper than this (objects, lists and collections inside each other) is
// rejected with a read error instead of recursing without bound on hostile input.
inline constexpr int kMaxFormNesting = 256;

// Reads the form from input, which must stand on the "TPF0" signature, and writes
// its text form to output in one pass, with CR LF line ends. Raises EReadError on
// the first fault; output then holds everything converted up to that point.
// Numbers are written with "." whatever the locale; no process-wide setting changes.
void BinaryFormToText(TStream& input, TStream& output);
