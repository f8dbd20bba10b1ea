// quellora-cli outline and definition: the structure of Pascal files and folders, and where a name is declared.
#include "cli/CliDocument.h"
#include "cli/CliFailure.h"
#include "cli/CliJson.h"
#include "cli/Commands.h"

#include "code/DeclarationFinder.h"
#include "code/FormOutline.h"
#include "code/OutlineWithIncludes.h"
#include "code/UnitOutline.h"
#include "documents/LineList.h"
#include "platform/SystemReason.h"
#include "project/ProjectModel.h"
#include "project/UnitResolver.h"
#include "walk/BytePath.h"
#include "walk/FolderWalk.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unordered_map>
#include <vector>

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
void AppendPlain(std::string& out, std::string_view text)
{
    const std::size_t start = out.size();
    out += text;
    std::replace_if(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                    [](char c) { return static_cast<unsigned char>(c) < ' '; }, ' ');
}

struct TOutlineFormat {
    bool json = false;
    bool locals = false;
};

// Include files found beside the including file, remembered: the files of a folder include
// the same few, and each lookup lists the folder. One per thread.
class TIncludeLookups {
public:
    std::optional<std::string> Resolve(std::string_view name, std::string_view from)
    {
        std::string key = BytePath::DirName(from);
        key += '\0';
        key += name;
        const auto [entry, added] = m_found.try_emplace(std::move(key));
        if (added) {
            entry->second = ResolveBesideFile(name, from, false);
        }
        return entry->second;
    }

private:
    std::unordered_map<std::string, std::optional<std::string>> m_found;
};

// A file's entries: text lines, or JSON objects each led by ",\n". shownPath, when not
// empty, leads each line (PATH:) or object ("file"), so entries of many files tell apart.
std::string OutlineEntries(const std::string& fileName, const TOutlineFormat& format, std::string_view shownPath,
                           TIncludeLookups& includes, std::exception_ptr& formFailure)
{
    TLineList lines;
    // A form file lists its objects, read from its text form as its window shows it.
    const TUnitOutline outline =
        LoadCliDocument(fileName, lines, formFailure) == TLoadOutcome::loForm
            ? ReadFormOutline(JoinedLines(lines))
            : ReadOutlineWithIncludes(fileName, lines, [&includes](std::string_view name, std::string_view from) {
                  return includes.Resolve(name, from);
              });
    std::string linePrefix;
    if (!shownPath.empty()) {
        AppendPlain(linePrefix, shownPath);
        linePrefix += ':';
    }
    const std::string fileKey = shownPath.empty() ? std::string() : "\"file\":" + JsonString(shownPath) + ',';
    std::string out;
    for (const TCodeSymbol& s : outline.symbols) {
        if (s.isLocal && !format.locals) {
            continue;
        }
        const std::string detail = Detail(outline, s);
        if (format.json) {
            out += ",\n{" + fileKey + "\"line\":" + std::to_string(s.nameBegin.line + 1) + ",\"column\":" +
                   std::to_string(s.nameBegin.column + 1) + ",\"endLine\":" + std::to_string(s.end.line + 1) +
                   ",\"endColumn\":" + std::to_string(s.end.column + 1) + ",\"depth\":" + std::to_string(s.depth) +
                   ",\"kind\":";
            out += JsonString(CodeSymbolKindName(s.kind));
            out += ",\"name\":";
            out += JsonString(s.name);
            out += ",\"detail\":";
            out += JsonString(detail);
            if (s.file != 0) {
                out += ",\"path\":";
                out += JsonString(outline.files[static_cast<std::size_t>(s.file)]);
            }
            if (s.paired >= 0) {
                const TCodeSymbol& p = outline.symbols[static_cast<std::size_t>(s.paired)];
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
            out += linePrefix;
            out += std::to_string(s.nameBegin.line + 1);
            out += ':';
            out += std::to_string(s.nameBegin.column + 1);
            out += '\t';
            out += std::to_string(s.depth);
            out += '\t';
            out += CodeSymbolKindName(s.kind);
            out += '\t';
            AppendPlain(out, s.name);
            out += '\t';
            AppendPlain(out, detail);
            out += '\n';
        }
    }
    return out;
}

// Prints entries as they come; a JSON list opens before the first and closes in Finish.
class TOutlinePrinter {
public:
    explicit TOutlinePrinter(bool json) : m_json(json) {}

    void Add(std::string_view entries)
    {
        if (m_json && !entries.empty()) {
            entries.remove_prefix(m_first ? 1 : 0); // the first object has no comma before it
            m_first = false;
        }
        WriteStdout(entries);
    }
    void Start() const
    {
        if (m_json) {
            WriteStdout("[");
        }
    }
    void Finish() const
    {
        if (m_json) {
            WriteStdout(m_first ? "]\n" : "\n]\n");
        }
    }

private:
    bool m_json;
    bool m_first = true;
};

// The files to outline: a file as named, a folder as the folder walk lists it. Paths that
// cannot be read are warned about; false when there was any.
bool CollectFiles(const std::vector<std::string>& roots, std::vector<std::string>& files)
{
    bool complete = true;
    for (const std::string& root : roots) {
        struct stat info {};
        if (::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            files.push_back(root); // its outline says why it cannot be read
            continue;
        }
        try {
            const TFolderListing listing = ListFolder(root);
            for (const TFolderFile& file : listing.files) {
                files.push_back(BytePath::Join(root, file.path));
            }
            for (const TWalkProblem& problem : listing.problems) {
                std::fflush(stdout);
                std::cerr << "warning: " << BytePath::Join(root, problem.path)
                          << ": nicht lesbar: " << SystemReason(problem.error) << '\n';
                complete = false;
            }
        } catch (...) {
            ReportWarning(std::current_exception());
            complete = false;
        }
    }
    return complete;
}

struct TFileOutline {
    std::string entries;
    std::exception_ptr failure;     // the file could not be read
    std::exception_ptr formFailure; // a form converted only in part
    bool done = false;
};

// Outlines the files on a small pool of threads and hands each result to deliver on the
// calling thread, in the files' order. Workers run at most a window of files ahead of
// what was delivered, so a slow reader of the output holds no more than that.
void OutlineInOrder(const std::vector<std::string>& files, unsigned threads, const TOutlineFormat& format,
                    const std::function<void(const std::string&, TFileOutline&)>& deliver)
{
    const std::size_t window = std::size_t{threads} * 8;
    std::vector<TFileOutline> results(files.size());
    std::mutex mutex;
    std::condition_variable ready;
    std::condition_variable room;
    std::size_t next = 0;
    std::size_t delivered = 0;
    bool stop = false;
    auto work = [&] {
        TIncludeLookups includes;
        std::unique_lock lock(mutex);
        while (true) {
            room.wait(lock, [&] { return stop || next >= files.size() || next < delivered + window; });
            if (stop || next >= files.size()) {
                return;
            }
            const std::size_t index = next++;
            lock.unlock();
            TFileOutline result;
            try {
                result.entries = OutlineEntries(files[index], format, files[index], includes, result.formFailure);
            } catch (...) {
                result.failure = std::current_exception(); // that file's status, the others go on
            }
            lock.lock();
            results[index] = std::move(result);
            results[index].done = true;
            ready.notify_one();
        }
    };
    std::vector<std::jthread> pool;
    // However this returns, the workers are told to stop before they are joined.
    struct TStopGuard {
        std::mutex& mutex;
        bool& stop;
        std::condition_variable& room;
        ~TStopGuard()
        {
            const std::lock_guard lock(mutex);
            stop = true;
            room.notify_all();
        }
    };
    const unsigned count = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(files.size(), 1)));
    for (unsigned t = 0; t < count; ++t) {
        pool.emplace_back(work);
    }
    const TStopGuard guard{mutex, stop, room};
    for (std::size_t index = 0; index < files.size(); ++index) {
        TFileOutline result;
        {
            std::unique_lock lock(mutex);
            ready.wait(lock, [&] { return results[index].done; });
            result = std::move(results[index]);
            delivered = index + 1;
        }
        room.notify_all();
        deliver(files[index], result);
    }
}

// Threads for many files: a few, as reading and outlining a file is quick.
constexpr unsigned kMaxThreads = 8;

int OutlineMany(const std::vector<std::string>& roots, const TOutlineFormat& format, unsigned threads)
{
    std::vector<std::string> files;
    bool complete = CollectFiles(roots, files);
    if (threads == 0) {
        threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    }
    TOutlinePrinter printer(format.json);
    printer.Start();
    OutlineInOrder(files, threads, format, [&](const std::string& file, TFileOutline& result) {
        printer.Add(result.entries);
        for (const std::exception_ptr& problem : {result.failure, result.formFailure}) {
            if (problem) {
                std::fflush(stdout); // keeps the warning next to the output that led to it
                std::cerr << "warning: " << file << ": " << FailureMessage(problem) << '\n';
                complete = false;
            }
        }
    });
    printer.Finish();
    return complete ? 0 : 1;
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
    TOutlineFormat format;
    unsigned threads = 0;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json") {
            format.json = true;
        } else if (arg == "--locals") {
            format.locals = true;
        } else if (arg == "--threads" && i + 1 < args.size()) {
            const auto count = PositiveNumber(args[++i]);
            if (!count) {
                return CommandUsage("outline");
            }
            threads = static_cast<unsigned>(*count);
        } else if (arg.starts_with("--")) {
            return CommandUsage("outline");
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.empty()) {
        return CommandUsage("outline");
    }
    struct stat info {};
    if (paths.size() > 1 || (::stat(paths[0].c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
        return OutlineMany(paths, format, threads);
    }
    // One file: its entries without its path; a file that cannot be read is the command's error.
    std::exception_ptr formFailure;
    TIncludeLookups includes;
    const std::string entries = OutlineEntries(paths[0], format, {}, includes, formFailure);
    if (formFailure) {
        ReportWarning(formFailure);
    }
    TOutlinePrinter printer(format.json);
    printer.Start();
    printer.Add(entries);
    printer.Finish();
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
