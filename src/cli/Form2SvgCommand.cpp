// quellora-cli form2svg FILE and form2json FILE: the form's picture or its object tree on stdout.
#include "cli/CliFailure.h"
#include "cli/Commands.h"

#include "forms/FormFile.h"
#include "forms/FormJsonWriter.h"
#include "forms/FormLayout.h"
#include "forms/FormSvgWriter.h"

#include <cstdio>
#include <iostream>

namespace {

void WriteOut(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// What reading or laying out passed over: the output stands, the reader learns why it is short.
void WarnAbout(const std::vector<std::string>& messages)
{
    for (const std::string& message : messages) {
        std::cerr << "warning: " << message << '\n';
    }
}

} // namespace

int RunForm2SvgCommand(const TCliArgs& args)
{
    if (args.size() != 1) {
        return CommandUsage("form2svg");
    }
    const TFormFile file = LoadFormFile(args[0]);
    const TFormLayout layout = LayOutForm(file);
    WriteOut(WriteFormSvg(file, layout));
    WarnAbout(file.tree.messages);
    WarnAbout(layout.messages);
    return 0;
}

int RunForm2JsonCommand(const TCliArgs& args)
{
    if (args.size() != 1) {
        return CommandUsage("form2json");
    }
    const TFormFile file = LoadFormFile(args[0]);
    WriteOut(WriteFormJson(file));
    WarnAbout(file.tree.messages);
    return 0;
}
