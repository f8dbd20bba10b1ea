// The patterns of one .gitignore file, matched the way git matches them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// git's glob on a '/'-separated path: "*", "?" and "[...]" never match '/', "**"
// between slashes (or at either end) matches any number of folders, '\' escapes
// the next character, classes take ranges, "!"/"^" negation and [:alpha:]-style
// names. Case-sensitive, as git is on Linux. Bounded work: a star never retries
// beyond the point where a later one could do the same, so no input is exponential.
bool WildMatch(std::string_view pattern, std::string_view text);

enum class TIgnoreVerdict : std::uint8_t { ivUndecided, ivIgnored, ivKept };

// One file's rules: blank lines and "#" lines skipped, trailing blanks trimmed
// unless escaped, "!" negates, a trailing "/" matches folders only, a pattern with a
// '/' before its end is anchored to the file's folder, any other matches a name at
// any depth below it. The last rule that matches decides.
class TGitIgnore {
public:
    TGitIgnore() = default;
    explicit TGitIgnore(std::string_view text) { Add(text); }

    // Adds the rules of a file's text (LF or CR LF lines, a UTF-8 byte-order mark skipped).
    void Add(std::string_view text);
    bool Empty() const { return m_rules.empty(); }

    // path is relative to the folder the file stands in, without a leading or trailing '/'.
    TIgnoreVerdict Match(std::string_view path, bool isFolder) const;

private:
    struct TRule {
        std::string pattern;
        bool negated = false;
        bool folderOnly = false;
        bool anchored = false; // matched against the whole path, not just the name
    };
    void AddLine(std::string_view line);

    std::vector<TRule> m_rules;
};
