// Test helper: runs the form conversions on bytes and captures output, format and error.
#pragma once

#include "documents/BinaryFormToText.h"
#include "documents/FormStream.h"
#include "platform/Exceptions.h"
#include "platform/MemoryStream.h"

#include <string>

// Feeds bytes from memory to a form conversion and gathers all that a test can compare in one
// value. Either function catches Exception and turns it into a class name and message, so tests
// check failures like results; other exception types pass through.
struct TConversion {
    std::string text;
    TFormStreamFormat format = TFormStreamFormat::fsfUnknown;
    std::string errorClass; // empty when the conversion succeeded
    std::string message;
    std::int64_t inputPosition = 0;
};

inline TConversion ConvertFormFile(const std::string& bytes, std::int64_t start = 0)
{
    TConversion result;
    TMemoryStream input(bytes);
    input.SetPosition(start);
    TMemoryStream output;
    try {
        // Passing the field itself keeps a format that was set before a throw.
        FormStreamToText(input, output, result.format);
    } catch (const Exception& error) {
        result.errorClass = error.ClassName();
        result.message = error.Message();
    }
    // Read after the catch, so output written before a failure is seen too.
    result.text = std::string(output.Data());
    result.inputPosition = input.Position();
    return result;
}

// Converts a bare form stream (signature first).
inline TConversion ConvertFormStream(const std::string& bytes)
{
    TConversion result;
    TMemoryStream input(bytes);
    TMemoryStream output;
    try {
        // No format is reported here; the field stays fsfUnknown.
        BinaryFormToText(input, output);
    } catch (const Exception& error) {
        result.errorClass = error.ClassName();
        result.message = error.Message();
    }
    result.text = std::string(output.Data());
    result.inputPosition = input.Position();
    return result;
}
