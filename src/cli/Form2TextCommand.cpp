// quellora-cli form2text FILE: the text form on stdout, the format and any error on stderr.
#include "cli/CliFailure.h"
#include "cli/Commands.h"

#include "documents/FormStream.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"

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
    if (args.size() != 1) {
        std::cerr << "usage: quellora-cli form2text FILE\n";
        return 2;
    }
    TMemoryStream output;
    TFormStreamFormat format = TFormStreamFormat::fsfUnknown;
    std::exception_ptr failure; // what stopped the conversion, if anything did
    try {
        TFileStream input(args[0], TFileMode::fmOpenRead);
        FormStreamToText(input, output, format);
    } catch (...) {
        failure = std::current_exception();
    }
    // Everything converted so far goes out, also after a failure.
    const std::string_view text = output.Data();
    if (!text.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fflush(stdout);
    std::cerr << "format: " << FormatName(format) << '\n';
    if (failure) {
        ReportFailure(failure);
        return 1;
    }
    return 0;
}
