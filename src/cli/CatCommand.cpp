// quellora-cli cat [--html] [--line-numbers] FILE: the document highlighted as its window shows it, in UTF-8.
#include "cli/CliDocument.h"
#include "cli/Commands.h"

#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentStyle.h"
#include "highlight/HighlightedOutput.h"
#include "highlight/PasHighlighter.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

std::unique_ptr<TCustomHighlighter> DocumentHighlighter(TLoadOutcome outcome)
{
    switch (outcome) {
    case TLoadOutcome::loPlain: {
        auto highlighter = std::make_unique<TPasHighlighter>();
        StyleAsDocument(*highlighter);
        return highlighter;
    }
    case TLoadOutcome::loForm: {
        auto highlighter = std::make_unique<TDfmHighlighter>();
        StyleAsDocument(*highlighter);
        return highlighter;
    }
    case TLoadOutcome::loMissing:
        break;
    }
    return nullptr;
}

} // namespace

int RunCatCommand(const TCliArgs& args)
{
    THighlightedOptions options;
    std::string fileName;
    for (const std::string& arg : args) {
        if (arg == "--html") {
            options.format = THighlightedFormat::hfHtml;
        } else if (arg == "--line-numbers") {
            options.lineNumbers = true;
        } else if (arg.starts_with("--") || !fileName.empty()) {
            return CommandUsage("cat");
        } else {
            fileName = arg;
        }
    }
    if (fileName.empty()) {
        return CommandUsage("cat");
    }
    TLineList lines;
    const std::unique_ptr<TCustomHighlighter> highlighter = DocumentHighlighter(LoadCliDocument(fileName, lines));
    options.title = std::filesystem::path(fileName).filename().string();
    WriteHighlighted(lines, highlighter.get(), options,
                     [](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stdout); });
    std::fflush(stdout);
    return 0;
}
