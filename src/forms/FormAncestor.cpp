// Finding an inherited form's ancestor file and overlaying the form on it.
#include "forms/FormAncestor.h"

#include "forms/FormFile.h"
#include "platform/Win1252.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Ancestors of ancestors are merged this deep; the depth also stops a cycle of forms.
constexpr int kMaxAncestorDepth = 4;
// 8u << 20 is 8,388,608 bytes. Only this much of a unit is searched, so a class declared further
// on is not found.
constexpr std::size_t kMaxUnitBytes = 8u << 20;
// Counts folder entries of every sort, not just form files, which bounds the time spent in a very
// large folder.
constexpr std::size_t kMaxFolderEntries = 2000;

// Allocates limit bytes at once, then cuts the string to what was really read: a 300-byte file
// read with limit 512 gives 300 bytes. A file that cannot be opened gives an empty string, which
// the callers treat as text without a match.
std::string ReadPrefix(const std::filesystem::path& path, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The dot counts as part of a word so that a qualified name such as "Forms.TForm" is read in one
// piece.
bool IsWordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '.';
}

// The class of the root header at the start of a text form, cheaply; "" when there is none.
std::string RootClass(std::string_view text)
{
    const std::size_t colon = text.find(':');
    const std::size_t lineEnd = text.find('\n');
    // The colon must stand on the first line. Without a line break lineEnd is npos, the largest
    // value, so a header that fills the whole prefix still passes.
    if (colon == std::string_view::npos || colon > lineEnd) {
        return {};
    }
    std::size_t at = colon + 1;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    const std::size_t start = at;
    while (at < text.size() && IsWordChar(text[at])) {
        ++at;
    }
    return std::string(text.substr(start, at - start));
}

// Returns the first form file whose root class matches, in whatever order the system lists the
// folder. An unreadable folder, or one without a match, gives an empty path.
std::filesystem::path FindAncestorFile(const std::filesystem::path& folder, std::string_view ancestorClass)
{
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    std::size_t seen = 0;
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (++seen > kMaxFolderEntries) {
            break;
        }
        const std::string extension = Win1252::LowerCase(it->path().extension().string());
        if (extension != ".dfm" && extension != ".lfm" && extension != ".fmx" && extension != ".xfm") {
            continue;
        }
        // A failure here may set error, but the increment that follows continue sets it anew, so
        // one bad entry does not end the loop.
        if (!it->is_regular_file(error)) {
            continue;
        }
        // The root header opens the file, so 512 bytes are enough to compare classes without
        // loading each form.
        if (SameText(RootClass(ReadPrefix(it->path(), 512)), ancestorClass)) {
            return it->path();
        }
    }
    return {};
}

// Copies the subtree of source at from under parent (an index in target), children after it.
int CopyObject(TFormTree& target, const TFormTree& source, int from, int parent)
{
    // An explicit stack replaces recursion, so deep nesting cannot exhaust the call stack.
    std::vector<std::pair<int, int>> pending{{from, parent}}; // (source object, target parent)
    int first = -1;
    while (!pending.empty()) {
        const auto [sourceIndex, targetParent] = pending.back();
        pending.pop_back();
        TFormObject copy = source.objects[static_cast<std::size_t>(sourceIndex)];
        copy.parent = targetParent;
        // The copied child list holds indices into source, which mean nothing in target; it is
        // rebuilt as each child is appended.
        copy.children.clear();
        const int index = static_cast<int>(target.objects.size());
        if (targetParent >= 0) {
            target.objects[static_cast<std::size_t>(targetParent)].children.push_back(index);
        }
        target.objects.push_back(std::move(copy));
        first = first < 0 ? index : first;
        const std::vector<int>& children = source.objects[static_cast<std::size_t>(sourceIndex)].children;
        // Pushed in reverse so that they are popped in file order: for children A and B, A and its
        // whole subtree are copied before B.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.emplace_back(*child, index);
        }
    }
    return first;
}

// Replaces a value in place, keeping the ancestor's property order, and appends properties the
// target lacks.
void Overlay(TFormObject& target, const TFormObject& source)
{
    for (const TFormProperty& property : source.properties) {
        bool replaced = false;
        for (TFormProperty& existing : target.properties) {
            if (SameText(existing.name, property.name)) {
                existing.value = property.value;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            target.properties.push_back(property);
        }
    }
}

// Copies the ancestor's whole tree, then walks the derived tree over it, pairing objects by name
// under the same parent. Both trees must have a root, which MergeAncestor checks beforehand.
TFormTree Merge(const TFormTree& ancestor, const TFormTree& derived)
{
    TFormTree merged;
    CopyObject(merged, ancestor, 0, -1);
    // This reference must not be used after the next CopyObject, which may reallocate
    // merged.objects; the loop below therefore works with indices.
    TFormObject& root = merged.objects[0];
    root.kind = derived.objects[0].kind;
    root.name = derived.objects[0].name;
    root.className = derived.objects[0].className;
    root.line = derived.objects[0].line;
    root.endLine = derived.objects[0].endLine;
    Overlay(root, derived.objects[0]);
    std::vector<std::pair<int, int>> pending; // (derived object, merged object it maps to)
    pending.emplace_back(0, 0);
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        for (const int child : derived.objects[static_cast<std::size_t>(from)].children) {
            const TFormObject& object = derived.objects[static_cast<std::size_t>(child)];
            int match = -1;
            // Only objects not declared as plain "object" refer to one in the ancestor. A plain or
            // nameless one stays unmatched and is added as new.
            if (object.kind != TFormObjectKind::okObject && !object.name.empty()) {
                for (const int candidate : merged.objects[static_cast<std::size_t>(to)].children) {
                    if (SameText(merged.objects[static_cast<std::size_t>(candidate)].name, object.name)) {
                        match = candidate;
                        break;
                    }
                }
            }
            if (match >= 0) {
                TFormObject& target = merged.objects[static_cast<std::size_t>(match)];
                target.kind = object.kind;
                target.line = object.line;
                target.endLine = object.endLine;
                Overlay(target, object);
                // The children of a matched object still need pairing, so it is queued; an
                // unmatched one is copied below with its entire subtree and needs no further
                // visit.
                pending.emplace_back(child, match);
            } else {
                CopyObject(merged, derived, child, to);
            }
        }
    }
    merged.messages = derived.messages;
    return merged;
}

} // namespace

// Tries each '=' in turn and checks the name before it and "class(" after it. For "TForm2 =
// class(Forms.TBase)" and className "TForm2" the result is "TBase".
std::string DeclaredAncestor(std::string_view source, std::string_view className)
{
    std::size_t at = 0;
    while (!className.empty() && (at = source.find('=', at)) != std::string_view::npos) {
        std::size_t nameEnd = at;
        while (nameEnd > 0 && (source[nameEnd - 1] == ' ' || source[nameEnd - 1] == '\t')) {
            --nameEnd;
        }
        ++at;
        // The size test keeps the subtraction from wrapping below zero. The last test demands a
        // whole word, so "Form2" does not match the end of "TForm2".
        if (nameEnd < className.size() || !SameText(source.substr(nameEnd - className.size(), className.size()), className) ||
            (nameEnd > className.size() && IsWordChar(source[nameEnd - className.size() - 1]))) {
            continue;
        }
        std::size_t pos = at;
        while (pos < source.size() && (source[pos] == ' ' || source[pos] == '\t')) {
            ++pos;
        }
        if (!SameText(source.substr(pos, 5), "class")) {
            continue;
        }
        pos += 5;
        while (pos < source.size() && (source[pos] == ' ' || source[pos] == '\t')) {
            ++pos;
        }
        // Without a parenthesis no ancestor is named, as in the forward declaration "TForm2 =
        // class;", so the search goes on to a later '='.
        if (pos >= source.size() || source[pos] != '(') {
            continue;
        }
        ++pos;
        while (pos < source.size() && source[pos] == ' ') {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < source.size() && IsWordChar(source[pos])) {
            ++pos;
        }
        std::string ancestor(source.substr(start, pos - start));
        // A unit-qualified name ("Forms.TForm") names its class last.
        const std::size_t dot = ancestor.rfind('.');
        return dot == std::string::npos ? ancestor : ancestor.substr(dot + 1);
    }
    return {};
}

// Tree is assigned only after the merge has succeeded; each earlier exit returns "" and leaves it
// as it was.
std::string MergeAncestor(TFormTree& tree, std::string_view fileName, int depth)
{
    if (tree.Empty() || tree.objects[0].kind != TFormObjectKind::okInherited || depth >= kMaxAncestorDepth) {
        return {};
    }
    const std::filesystem::path path(fileName);
    std::string ancestorClass;
    // The first unit that exists decides: ".pp" is tried only when there is no ".pas" file.
    for (const char* extension : {".pas", ".pp"}) {
        std::filesystem::path unit = path;
        unit.replace_extension(extension);
        std::error_code error;
        if (std::filesystem::is_regular_file(unit, error)) {
            ancestorClass = DeclaredAncestor(ReadPrefix(unit, kMaxUnitBytes), tree.objects[0].className);
            break;
        }
    }
    // A class named as its own ancestor would lead the folder search back to this very form.
    if (ancestorClass.empty() || SameText(ancestorClass, tree.objects[0].className)) {
        return {};
    }
    const std::filesystem::path ancestorPath =
        FindAncestorFile(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."), ancestorClass);
    if (ancestorPath.empty()) {
        return {};
    }
    try {
        // Passing depth + 1 carries the nesting level along, so that the check against
        // kMaxAncestorDepth can end the chain.
        TFormFile ancestor = LoadFormFile(ancestorPath.string(), depth + 1);
        if (ancestor.tree.Empty()) {
            return {};
        }
        tree = Merge(ancestor.tree, tree);
        return ancestorPath.string();
    } catch (...) {
        // An ancestor that cannot be read leaves the form as its own file has it.
        return {};
    }
}
