// quellora-cli form2text [--utf8|--textconv] FILE: the text form on stdout, the format and any error on stderr.
#include "cli/CliFailure.h"
#include "cli/Commands.h"

#include "documents/FormFileLines.h"
#include "platform/Exceptions.h"
#include "platform/Win1252.h"

#include <cstdio>
#include <exception>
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

bool IsOpenFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const EFOpenError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

int RunForm2TextCommand(const TCliArgs& args)
{
    // --utf8 is for people: the text in UTF-8, and no format line. --textconv is that for
    // git, which gives up the whole diff when a conversion fails: a form that cannot be
    // converted still succeeds, its text ending in a line that says so.
    const bool utf8 = args.size() == 2 && (args[0] == "--utf8" || args[0] == "--textconv");
    const bool textconv = utf8 && args[0] == "--textconv";
    if (args.size() != 1 && !utf8) {
        return CommandUsage("form2text");
    }
    TFormFileText converted;
    ConvertFormFile(args.back(), converted);
    // Everything converted so far goes out, also after a failure.
    std::string_view text = converted.text.Data();
    std::string recoded;
    if (utf8) {
        recoded = Win1252::ToUtf8(text);
        text = recoded;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (!utf8) {
        std::cerr << "format: " << FormatName(converted.format) << '\n';
    }
    if (!converted.failure) {
        return 0;
    }
    // A file git cannot hand over is a failure even for git; only its content is forgiven.
    if (textconv && !IsOpenFailure(converted.failure)) {
        const char* const lineBreak = text.empty() || text.back() == '\n' ? "" : "\n";
        std::printf("%s{ Quellora: Formular nicht lesbar: %s }\n", lineBreak, FailureMessage(converted.failure).c_str());
        return 0;
    }
    std::fflush(stdout);
    ReportFailure(converted.failure);
    return 1;
}
