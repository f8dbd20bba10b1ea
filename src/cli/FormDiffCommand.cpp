// quellora-cli formdiff [--json] [--all] OLD NEW: what changed between two versions of a form, component by component.
#include "cli/CliFailure.h"
#include "cli/CliJson.h"
#include "cli/Commands.h"

#include "forms/FormDiff.h"
#include "forms/FormFile.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Exit codes as diff has them.
constexpr int kEqual = 0;
constexpr int kDifferent = 1;
// Stands for a failure or a file without a form, so that 1 keeps its one meaning, a difference
// found.
constexpr int kTrouble = 2;

// The value of the "change" key in the JSON output. fcProperty leaves the switch by its break and
// gets the word returned at the end.
std::string_view KindName(TFormChangeKind kind)
{
    switch (kind) {
    case TFormChangeKind::fcRemoved:
        return "removed";
    case TFormChangeKind::fcAdded:
        return "added";
    case TFormChangeKind::fcRenamed:
        return "renamed";
    case TFormChangeKind::fcMoved:
        return "moved";
    case TFormChangeKind::fcReordered:
        return "reordered";
    case TFormChangeKind::fcClass:
        return "class";
    case TFormChangeKind::fcProperty:
        break;
    }
    return "property";
}

// One change as a JSON object. "change" and "path" are in each object, the other keys depend on
// the kind: a property Caption that had the value A and is now gone ends in
// "property":"Caption","old":"A","new":null.
std::string ChangeJson(const TFormChange& change)
{
    std::string json = "{\"change\":\"" + std::string(KindName(change.kind)) + "\",\"path\":" + JsonString(change.path);
    switch (change.kind) {
    case TFormChangeKind::fcRemoved:
    case TFormChangeKind::fcAdded:
        json += ",\"class\":" + JsonString(change.className);
        break;
    case TFormChangeKind::fcRenamed:
    case TFormChangeKind::fcMoved:
        json += ",\"to\":" + JsonString(change.target);
        break;
    case TFormChangeKind::fcReordered:
        json += ",\"parent\":" + JsonString(change.target) + ",\"place\":" + std::to_string(change.position);
        break;
    case TFormChangeKind::fcProperty:
        json += ",\"property\":" + JsonString(change.property);
        // A property change has the same old and new values as a class change, with the property's
        // name put before them.
        [[fallthrough]];
    case TFormChangeKind::fcClass:
        // null marks a side that has no value, which keeps it apart from a value that is an empty
        // string.
        json += ",\"old\":" + (change.hasOld ? JsonString(change.oldValue) : std::string("null"));
        json += ",\"new\":" + (change.hasNew ? JsonString(change.newValue) : std::string("null"));
        break;
    }
    return json + '}';
}

// The tree of one side, or nothing when the file holds no form (said on stderr); damage read past is a warning.
std::optional<TFormTree> ReadSide(const std::string& fileName)
{
    TFormTree tree = LoadFormTree(fileName);
    // With no form to compare, the messages join the error line as its explanation instead of
    // becoming warnings of their own.
    if (tree.Empty()) {
        std::cerr << "error: " << fileName << ": Die Datei enthält kein Formular.";
        for (const std::string& message : tree.messages) {
            std::cerr << ' ' << message;
        }
        std::cerr << '\n';
        return std::nullopt;
    }
    for (const std::string& message : tree.messages) {
        std::cerr << "warning: " << fileName << ": " << message << '\n';
    }
    return tree;
}

} // namespace

int RunFormDiffCommand(const TCliArgs& args)
{
    bool json = false;
    TFormDiffOptions options;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg.starts_with("--")) {
            return CommandUsage("formdiff");
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) {
        return CommandUsage("formdiff");
    }
    std::vector<TFormChange> changes;
    try {
        const std::optional<TFormTree> before = ReadSide(files[0]);
        // The second file is read only when the first gave a tree. As a missing first tree leaves
        // this one empty too, the single test below covers both sides.
        const std::optional<TFormTree> after = before ? ReadSide(files[1]) : std::nullopt;
        if (!after) {
            return kTrouble;
        }
        changes = DiffForms(*before, *after, options);
    } catch (...) {
        // Caught here because the failure must end in exit code 2.
        ReportFailure(std::current_exception());
        return kTrouble;
    }
    // The output is built whole after the comparison has succeeded, so a failure in reading or
    // comparing leaves stdout empty.
    std::string out;
    if (json) {
        out = "{\"equal\":" + std::string(changes.empty() ? "true" : "false") + ",\"changes\":[";
        for (std::size_t i = 0; i < changes.size(); ++i) {
            // The comma goes before each element but the first: two changes give [A,B], no change
            // gives [].
            out += (i > 0 ? "," : "") + ChangeJson(changes[i]);
        }
        out += "]}\n";
    } else {
        for (const TFormChange& change : changes) {
            out += FormChangeLine(change) + '\n';
        }
    }
    WriteStdout(out);
    return changes.empty() ? kEqual : kDifferent;
}
