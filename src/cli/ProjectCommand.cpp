// quellora-cli project / partner / resolve: the code base, a unit's form, a unit's file.
#include "cli/CliJson.h"
#include "cli/Commands.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "project/DirectoryCache.h"
#include "project/FormPartner.h"
#include "project/ProjectModel.h"
#include "project/UnitResolver.h"
#include "walk/BytePath.h"

#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Lists the entries and settings of a project or folder, finds the file that belongs to a form or
// unit, and finds a unit's file by its name. The handlers check their arguments first, then that
// the paths they must read exist, and only then open the model or search. Results go to stdout as
// tab-separated records or JSON, with names escaped for the format; messages go to stderr. A path
// that does not exist is thrown as EFOpenError, while a search without a result returns 1.
constexpr std::string_view SNoFormPartner = "Keine Formulardatei zu %s gefunden.";
constexpr std::string_view SNoUnitPartner = "Keine Unit zu %s gefunden.";
constexpr std::string_view SUnitNotFound = "Unit %s nicht gefunden.";
constexpr std::string_view SNoSuchFile = "Datei %s nicht gefunden.";
constexpr std::string_view SNoRegularFile = "keine gewöhnliche Datei";


// One record per line: a tab, line break or backslash inside a name is written as \t, \n, \r or \\.
std::string LineSafe(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\t':
            result += "\\t";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        // Doubling the backslash keeps the escapes reversible: a real tab becomes \t, while a
        // backslash followed by a t becomes \\t.
        case '\\':
            result += "\\\\";
            break;
        default:
            result += c;
        }
    }
    return result;
}

// LineSafe leaves no raw tab in a field, so the tabs written here are the only separators. An
// empty field still gets its tab, which keeps the later columns in place.
void PrintLine(std::initializer_list<std::string_view> fields)
{
    bool first = true;
    for (const std::string_view field : fields) {
        WriteStdout(first ? "" : "\t");
        first = false;
        WriteStdout(LineSafe(field));
    }
    WriteStdout("\n");
}

// What a project says besides its files, each list under its key, in the project's order.
struct TSettingList {
    // The two output forms name some lists differently, such as "define" for a line holding one
    // value and "defines" for the JSON array.
    std::string_view textKey;
    std::string_view jsonKey;
    std::vector<std::string> values;
};

// Both printers walk this result, so the order of the rows is the output order and a new list
// needs only a row here. The values are copies and do not depend on the model afterwards.
std::vector<TSettingList> SettingLists(const TProjectModel& model)
{
    const TProjectFile& project = model.Project();
    const std::string folder = BytePath::DirName(model.Root());
    // Only the search and include paths are file system paths, so only they are put through
    // ProjectLocalPath with the root's folder; the other lists stay as the project holds them.
    const auto local = [&folder](const std::vector<std::string>& paths) {
        std::vector<std::string> joined;
        for (const std::string& path : paths) {
            joined.push_back(ProjectLocalPath(folder, path));
        }
        return joined;
    };
    return {{"search", "search", local(project.searchPaths)},
            {"includepath", "includePaths", local(project.includePaths)},
            {"define", "defines", project.defines},
            {"namespace", "namespaces", project.namespaces},
            {"requires", "requires", project.requiredPackages},
            {"configuration", "configurations", project.configurations},
            {"platform", "platforms", project.platforms}};
}


// A group's own row, then each of its projects' entries in the group's order.
std::vector<TProjectEntry> AllEntries(const TProjectModel& model)
{
    // Copied, because the members' entries are appended to it while the model stays const.
    std::vector<TProjectEntry> entries = model.Entries();
    for (const TProjectModel& member : model.Members()) {
        // The two iterators must belong to one container, so this relies on Entries() returning a
        // reference. The members of a member are not visited.
        entries.insert(entries.end(), member.Entries().begin(), member.Entries().end());
    }
    return entries;
}

void PrintText(const TProjectModel& model)
{
    for (const TProjectEntry& entry : AllEntries(model)) {
        PrintLine({ProjectEntryKindName(entry.kind), entry.unit, entry.path});
    }
    // A plain folder has no project settings, so its listing ends with the entries.
    if (!model.IsProject()) {
        return;
    }
    for (const TSettingList& list : SettingLists(model)) {
        for (const std::string& value : list.values) {
            PrintLine({list.textKey, value});
        }
    }
    const TProjectChoice& chosen = model.Project().chosen;
    // One choice is enough for the line. With configuration Debug and no platform it reads
    // "chosen", tab, "Debug", tab and an empty last field.
    if (!chosen.configuration.empty() || !chosen.platform.empty()) {
        PrintLine({"chosen", chosen.configuration, chosen.platform});
    }
}

// Continues the object that PrintJson has open: each piece starts with a comma, so a member must
// already have been written and the closing brace is left to the caller. Unlike the text form,
// "chosen" is written even when both values are empty.
void PrintJsonSettings(const TProjectModel& model)
{
    for (const TSettingList& list : SettingLists(model)) {
        WriteStdout(",\n \"");
        WriteStdout(list.jsonKey);
        WriteStdout("\": [");
        bool first = true;
        for (const std::string& value : list.values) {
            WriteStdout(first ? "" : ", ");
            first = false;
            WriteStdout(JsonString(value));
        }
        WriteStdout("]");
    }
    const TProjectChoice& chosen = model.Project().chosen;
    WriteStdout(",\n \"chosen\": {\"configuration\": ");
    WriteStdout(JsonString(chosen.configuration));
    WriteStdout(", \"platform\": ");
    WriteStdout(JsonString(chosen.platform));
    WriteStdout("}");
}

// Writes the object piece by piece, without building a document first. Paths, units and problems
// go through JsonString; the kind names and keys are put between quotes as they are, so they must
// not contain characters that need escaping.
void PrintJson(const TProjectModel& model)
{
    WriteStdout("{\"root\": ");
    WriteStdout(JsonString(model.Root()));
    WriteStdout(", \"kind\": ");
    WriteStdout(model.IsProject() ? "\"project\"" : "\"folder\"");
    WriteStdout(",\n \"entries\": [");
    bool first = true;
    for (const TProjectEntry& entry : AllEntries(model)) {
        WriteStdout(first ? "\n  " : ",\n  ");
        first = false;
        WriteStdout("{\"kind\": \"");
        WriteStdout(ProjectEntryKindName(entry.kind));
        WriteStdout("\", \"unit\": ");
        WriteStdout(JsonString(entry.unit));
        WriteStdout(", \"path\": ");
        WriteStdout(JsonString(entry.path));
        WriteStdout("}");
    }
    WriteStdout("]");
    if (model.IsProject()) {
        PrintJsonSettings(model);
    }
    WriteStdout(",\n \"problems\": [");
    // The flag is shared with the entries loop above; without the reset the first problem would
    // follow a comma and break the JSON.
    first = true;
    for (const std::string& problem : model.Problems()) {
        WriteStdout(first ? "" : ", ");
        first = false;
        WriteStdout(JsonString(problem));
    }
    WriteStdout("]}\n");
}

// A path the user typed must exist before anything reads it.
void RequireExisting(const std::string& path)
{
    // Only the success of the lookup counts; the resolved path is dropped and the callers go on
    // with the path as typed.
    TDirectoryCache cache;
    if (!cache.Resolve(path)) {
        throw EFOpenError(Messages::Format(SNoSuchFile, {path}));
    }
}

} // namespace

int RunProjectCommand(const TCliArgs& args)
{
    bool json = false;
    TProjectChoice choice;
    std::string path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option that stands last has no value, fails this test and ends in the usage branch
        // below, because it starts with "--". When an option is repeated, the last value wins.
        if ((args[i] == "--config" || args[i] == "--platform") && i + 1 < args.size()) {
            (args[i] == "--config" ? choice.configuration : choice.platform) = args[i + 1];
            ++i;
        } else if (args[i] == "--json") {
            json = true;
        } else if (path.empty() && !args[i].starts_with("--")) {
            // Taken only while path is empty, so a second path is a usage error.
            path = args[i];
        } else {
            return CommandUsage("project");
        }
    }
    if (path.empty()) {
        return CommandUsage("project");
    }
    RequireExisting(path);
    const TProjectModel model = TProjectModel::Open(path, choice);
    if (json) {
        PrintJson(model);
    } else {
        PrintText(model);
    }
    // Pushes the listing out before the warnings, so that the two keep their order when both
    // streams go to one terminal.
    std::fflush(stdout);
    // Problems do not stop the listing; they are said on stderr, and the exit code is 0.
    if (!json) {
        for (const std::string& problem : model.Problems()) {
            std::cerr << "warning: " << problem << '\n';
        }
    }
    return 0;
}

int RunPartnerCommand(const TCliArgs& args)
{
    if (args.size() != 1) {
        return CommandUsage("partner");
    }
    const std::string& path = args[0];
    RequireExisting(path);
    // A folder passes the existence check above but has no partner, so it is refused here with its
    // own reason.
    if (!IsRegularFile(path)) {
        throw EFOpenError(Messages::Format(Messages::SFOpenErrorEx, {path, SNoRegularFile}));
    }
    const std::optional<std::string> partner = FindFormPartner(path);
    if (!partner) {
        std::cerr << "error: "
                  << Messages::Format(IsFormFileName(path) ? SNoUnitPartner : SNoFormPartner, {path}) << '\n';
        return 1;
    }
    WriteStdout(LineSafe(*partner));
    WriteStdout("\n");
    return 0;
}

int RunResolveCommand(const TCliArgs& args)
{
    std::string from;
    std::string project;
    std::string unit;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--from" || args[i] == "--project") && i + 1 < args.size()) {
            (args[i] == "--from" ? from : project) = args[i + 1];
            ++i;
        } else if (unit.empty() && !args[i].starts_with("--")) {
            unit = args[i];
        } else {
            return CommandUsage("resolve");
        }
    }
    if (unit.empty()) {
        return CommandUsage("resolve");
    }
    TUnitResolver resolver;
    if (!project.empty()) {
        RequireExisting(project);
        // The model has to be set before Resolve below, or the project would play no part in the
        // search.
        resolver.SetModel(TProjectModel::Open(project));
    }
    const std::optional<std::string> file = resolver.Resolve(unit, from);
    if (!file) {
        // Not finding the unit is an ordinary result, so it is reported here and not thrown.
        std::cerr << "error: " << Messages::Format(SUnitNotFound, {unit}) << '\n';
        return 1;
    }
    WriteStdout(LineSafe(*file));
    WriteStdout("\n");
    return 0;
}
