// quellora-cli outline and definition: a Pascal file's structure, and where a name is declared.
#include "cli/CliDocument.h"
#include "cli/CliJson.h"
#include "cli/Commands.h"

#include "code/DeclarationFinder.h"
#include "code/FormOutline.h"
#include "code/OutlineWithIncludes.h"
#include "code/UnitOutline.h"
#include "documents/LineList.h"
#include "project/ProjectModel.h"
#include "project/UnitResolver.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// The detail column: signature, result or type, visibility, marks and the paired line.
std::string Detail(const TUnitOutline& outline, const TCodeSymbol& s)
{
    // The signature comes first and without a separator. With params "(A: Integer)", result
    // "Boolean" and only the overload mark, a function's detail becomes "(A: Integer): Boolean;
    // overload".
    std::string detail = s.generics + s.params;
    // Empty pieces are dropped and the separator is set only between pieces. That is why the marks
    // below can pass "" when they do not apply.
    auto add = [&detail](std::string_view piece) {
        if (piece.empty()) {
            return;
        }
        if (!detail.empty()) {
            detail += "; ";
        }
        detail += piece;
    };
    if (!s.result.empty()) {
        if (IsRoutineKind(s.kind) || s.kind == TCodeSymbolKind::skProcType || s.kind == TCodeSymbolKind::skField ||
            s.kind == TCodeSymbolKind::skProperty || s.kind == TCodeSymbolKind::skVar ||
            s.kind == TCodeSymbolKind::skConst || s.kind == TCodeSymbolKind::skThreadVar) {
            // For these kinds the result is a type and is joined directly, so a field without a
            // signature starts with ": ". For other kinds it is a piece of its own, set off by ";
            // ".
            detail += ": " + s.result;
        } else {
            add(s.result);
        }
    }
    if (s.kind != TCodeSymbolKind::skVisibility) {
        add(CodeVisibilityName(s.visibility));
    }
    add(s.isClassMember ? "class" : "");
    add(s.isForward ? "forward" : "");
    add(s.isExternal ? "external" : "");
    add(s.isOverload ? "overload" : "");
    add(s.isBody ? "body" : "");
    if (s.kind == TCodeSymbolKind::skUsedUnit && !s.path.empty()) {
        add("in '" + s.path + "'");
    }
    // paired is an index into outline.symbols, and a negative value means there is no partner.
    // branch further down follows the same rule.
    if (s.paired >= 0) {
        // A partner in another file (a unit and its include) is named with its path.
        const TCodeSymbol& p = outline.symbols[static_cast<std::size_t>(s.paired)];
        const std::string where = p.file == s.file ? std::string() : outline.files[static_cast<std::size_t>(p.file)] + ':';
        add("paired " + where + std::to_string(p.nameBegin.line + 1));
    }
    if (s.branch >= 0) {
        add(outline.BranchLabel(s.branch));
    }
    return detail;
}

// Control characters would break the line format; the text is otherwise passed through.
std::string Plain(std::string_view text)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, compare
    // as less than a blank and be wiped out. Each control character becomes one blank, so a tab
    // cannot add a column and a line feed cannot add a row.
    std::string out;
    for (const char c : text) {
        out += static_cast<unsigned char>(c) < ' ' ? ' ' : c;
    }
    return out;
}

// The text has to be a number from its first to its last character and at least 1. Callers
// subtract 1 from it, so the lower bound keeps positions from going negative.
std::optional<int> PositiveNumber(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

} // namespace

int RunOutlineCommand(const TCliArgs& args)
{
    bool json = false;
    bool locals = false;
    std::string fileName;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (arg == "--locals") {
            locals = true;
        } else if (arg.starts_with("--") || !fileName.empty()) {
            // Flags may stand before or after the file name, but a second name or an unknown flag
            // is a usage error.
            return CommandUsage("outline");
        } else {
            fileName = arg;
        }
    }
    if (fileName.empty()) {
        return CommandUsage("outline");
    }
    TLineList lines;
    RequireCliFile(fileName);
    // A form file lists its objects, read from its text form as its window shows it.
    const TUnitOutline outline =
        LoadCliDocument(fileName, lines) == TLoadOutcome::loForm
            ? ReadFormOutline(JoinedLines(lines))
            : ReadOutlineWithIncludes(fileName, lines, [](std::string_view name, std::string_view from) {
                  return ResolveBesideFile(name, from, false);
              });

    std::string out;
    if (json) {
        out += "[";
    }
    // Stays true until a symbol has really been written. Skipped locals leave the loop body before
    // it changes, so they cause no stray comma.
    bool first = true;
    for (const TCodeSymbol& s : outline.symbols) {
        if (s.isLocal && !locals) {
            continue;
        }
        const std::string detail = Detail(outline, s);
        if (json) {
            // The separator goes in front of each object, because whether another one follows is
            // not known while writing: the remaining symbols may all be skipped locals.
            out += first ? "\n" : ",\n";
            out += "{\"line\":" + std::to_string(s.nameBegin.line + 1) + ",\"column\":" +
                   std::to_string(s.nameBegin.column + 1) + ",\"endLine\":" + std::to_string(s.end.line + 1) +
                   ",\"endColumn\":" + std::to_string(s.end.column + 1) + ",\"depth\":" + std::to_string(s.depth) +
                   ",\"kind\":";
            out += JsonString(CodeSymbolKindName(s.kind));
            out += ",\"name\":";
            out += JsonString(s.name);
            out += ",\"detail\":";
            out += JsonString(detail);
            // Only symbols from a file other than number 0 carry a path; a reader takes a missing
            // path to mean file 0. The text output has no such column.
            if (s.file != 0) {
                out += ",\"path\":";
                out += JsonString(outline.files[static_cast<std::size_t>(s.file)]);
            }
            if (s.paired >= 0) {
                const TCodeSymbol& p = outline.symbols[static_cast<std::size_t>(s.paired)];
                // The comparison is with this symbol's file, not with file 0. Without pairedPath
                // the paired line therefore belongs to the same file as the symbol, even inside an
                // include.
                if (p.file != s.file) {
                    out += ",\"pairedPath\":";
                    out += JsonString(outline.files[static_cast<std::size_t>(p.file)]);
                }
                out += ",\"pairedLine\":" + std::to_string(p.nameBegin.line + 1) + ",\"pairedColumn\":" +
                       std::to_string(p.nameBegin.column + 1);
            }
            if (s.branch >= 0) {
                out += ",\"branch\":";
                out += JsonString(outline.BranchLabel(s.branch));
            }
            out += "}";
        } else {
            // Five columns divided by tabs: line and column, depth, kind, name, detail. Only name
            // and detail go through Plain.
            out += std::to_string(s.nameBegin.line + 1) + ':' + std::to_string(s.nameBegin.column + 1) + '\t' +
                   std::to_string(s.depth) + '\t' + std::string(CodeSymbolKindName(s.kind)) + '\t' + Plain(s.name) +
                   '\t' + Plain(detail) + '\n';
        }
        first = false;
        // Output leaves in pieces of about 64 KiB, so a large outline is not held in memory as a
        // whole. The buffer is empty afterwards, which is why the comma depends on first and not
        // on out.
        if (out.size() >= (1u << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    if (json) {
        // With nothing listed this closes directly to "[]"; otherwise the bracket gets a line of
        // its own.
        out += first ? "]\n" : "\n]\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int RunDefinitionCommand(const TCliArgs& args)
{
    // Units are found as the viewer finds them: through the project when one is given,
    // beside the file, then in the Free Pascal sources.
    std::string project;
    TCliArgs positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The last --project wins. One without a value after it lands among the positional
        // arguments and, behind a complete FILE LINE COL, makes four of them, which is a usage
        // error.
        if (args[i] == "--project" && i + 1 < args.size()) {
            project = args[++i];
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 3) {
        return CommandUsage("definition");
    }
    const auto line = PositiveNumber(positional[1]);
    const auto column = PositiveNumber(positional[2]);
    if (!line || !column) {
        return CommandUsage("definition");
    }
    RequireCliFile(positional[0]);
    // Both lookups handed to the finder hold a reference to this resolver, so it has to be
    // declared before the finder and outlive it. A project's model is set before the search
    // starts.
    TUnitResolver resolver;
    if (!project.empty()) {
        resolver.SetModel(TProjectModel::Open(project));
    }
    TDeclarationFinder finder(
        [&resolver](std::string_view name, std::string_view from) { return resolver.Resolve(name, std::string(from)); },
        [&resolver](std::string_view name, std::string_view from) {
            return resolver.ResolveInclude(name, std::string(from));
        });
    const auto found = finder.Find(positional[0], TCodePos{*line - 1, *column - 1});
    if (!found) {
        // The message goes to stderr, so stdout stays empty when nothing is found and a calling
        // script can rely on the exit code 1.
        std::cerr << "error: Keine Deklaration gefunden für " << positional[0] << ':' << *line << ':' << *column << '\n';
        return 1;
    }
    // The path is that of the declaration, which may lie in another file than the one asked about.
    std::cout << found->path << ':' << found->begin.line + 1 << ':' << found->begin.column + 1 << '\n';
    return 0;
}
