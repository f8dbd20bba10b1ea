// Telling text form files from binary ones, and the resource header in front of a binary form.
#pragma once

class TStream;
class TFormReader;

enum class TFormStreamFormat { fsfUnknown, fsfBinary, fsfText };

// Writes the text form of the form file read from input's current position to
// output: a text form is copied unchanged, a binary form resource is converted.
// format must be fsfUnknown on entry; on exit, also after a failure, it says
// what the file was found to be (it stays fsfUnknown when neither).
// Raises EInvalidImage or EReadError; output then holds what was written so far.
void FormStreamToText(TStream& input, TStream& output, TFormStreamFormat& format);

// Skips the resource header, then converts the binary form behind it.
void ResourceFormToText(TStream& input, TStream& output);

// Checks the 16-bit resource header (type RCDATA) at input's position and leaves
// input on the form signature. Raises EInvalidImage "Ungültiges Stream-Format".
// A header cut short moves input past its end; the next read then fails.
void ReadFormResourceHeader(TStream& input);

// Reads the four signature bytes; raises EReadError "Ungültiges Stream-Format"
// unless they are "TPF0" (and "Stream-Lesefehler" when the input ends first).
void CheckFormSignature(TFormReader& reader);
