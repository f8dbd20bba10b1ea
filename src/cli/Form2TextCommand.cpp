// quellora-cli form2text [--utf8] FILE: the text form on stdout, the format and any error on stderr.
#include "cli/CliFailure.h"
#include "cli/Commands.h"

#include "documents/FormStream.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"
#include "platform/Win1252.h"

#include <cstdio>
#include <exception>
#include <iostream>

namespace {

const char* FormatName(TFormStreamFormat format)
{
    switch (format) {
    case TFormStreamFormat::fsfBinary:
        return "fsfBinary";
    case TFormStreamFormat::fsfText:
        return "fsfText";
    case TFormStreamFormat::fsfUnknown:
        break;
    }
    return "fsfUnknown";
}

} // namespace

int RunForm2TextCommand(const TCliArgs& args)
{
    // --utf8 is for people and for git's textconv: the text in UTF-8, and no format line.
    const bool utf8 = args.size() == 2 && args[0] == "--utf8";
    if (args.size() != 1 && !utf8) {
        return CommandUsage("form2text");
    }
    const std::string& fileName = args.back();
    TMemoryStream output;
    TFormStreamFormat format = TFormStreamFormat::fsfUnknown;
    std::exception_ptr failure; // what stopped the conversion, if anything did
    try {
        TFileStream input(fileName, TFileMode::fmOpenRead);
        FormStreamToText(input, output, format);
    } catch (...) {
        failure = std::current_exception();
    }
    // Everything converted so far goes out, also after a failure.
    const std::string_view text = output.Data();
    if (!text.empty()) {
        const std::string converted = utf8 ? Win1252::ToUtf8(text) : std::string();
        const std::string_view bytes = utf8 ? std::string_view(converted) : text;
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
    std::fflush(stdout);
    if (!utf8) {
        std::cerr << "format: " << FormatName(format) << '\n';
    }
    if (failure) {
        ReportFailure(failure);
        return 1;
    }
    return 0;
}
