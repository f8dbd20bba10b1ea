// quellora-cli form2text FILE: the text form on stdout, the format and any error on stderr.
#include "cli/Commands.h"

#include "documents/FormStream.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"

#include <cstdio>
#include <iostream>
#include <string>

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
    if (args.size() != 1) {
        std::cerr << "usage: quellora-cli form2text FILE\n";
        return 2;
    }
    TMemoryStream output;
    TFormStreamFormat format = TFormStreamFormat::fsfUnknown;
    std::string failure; // "<class>: <message>" of the error that stopped the conversion
    try {
        TFileStream input(args[0], TFileMode::fmOpenRead);
        FormStreamToText(input, output, format);
    } catch (const Exception& error) {
        failure = std::string(error.ClassName()) + ": " + error.Message();
    }
    // Everything converted so far goes out, also after a failure.
    const std::string_view text = output.Data();
    if (!text.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fflush(stdout);
    std::cerr << "format: " << FormatName(format) << '\n';
    if (!failure.empty()) {
        std::cerr << "error: " << failure << '\n';
        return 1;
    }
    return 0;
}
