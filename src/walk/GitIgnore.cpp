// git's ignore rules: the glob, the line syntax and the last-match-wins order.
#include "walk/GitIgnore.h"

#include "platform/Utf8.h"

#include <cctype>

namespace {

// Turns the text of an ignore file into an ordered list of rules and answers for one path at a
// time. Add cuts the text into lines, AddLine appends a rule for a line that holds a pattern, and
// Match walks the list from its end, giving patterns to WildMatch. The matching itself is Glob,
// which recurses at stars. Its two abort results tell the star loops of outer calls that a later
// start cannot help: gAbortAll passes up through them all, gAbortToStarStar stops at a star run
// that may cross folders.
enum class TGlob { gMatch, gNoMatch, gAbortAll, gAbortToStarStar };

// An unknown name gives false, so "[[:foo:]]" matches no character. c is unsigned because the
// <cctype> functions are undefined for negative values other than EOF.
bool InClassName(std::string_view name, unsigned char c)
{
    if (name == "alnum") {
        return std::isalnum(c) != 0;
    }
    if (name == "alpha") {
        return std::isalpha(c) != 0;
    }
    if (name == "blank") {
        return c == ' ' || c == '\t';
    }
    if (name == "cntrl") {
        return std::iscntrl(c) != 0;
    }
    if (name == "digit") {
        return c >= '0' && c <= '9';
    }
    if (name == "graph") {
        return std::isgraph(c) != 0;
    }
    if (name == "lower") {
        return c >= 'a' && c <= 'z';
    }
    if (name == "print") {
        return std::isprint(c) != 0;
    }
    if (name == "punct") {
        return std::ispunct(c) != 0;
    }
    if (name == "space") {
        return std::isspace(c) != 0;
    }
    if (name == "upper") {
        return c >= 'A' && c <= 'Z';
    }
    if (name == "xdigit") {
        return std::isxdigit(c) != 0;
    }
    return false;
}

// Matches the class starting after '[' at p against c; p ends up on the closing ']'.
// False with p at the end for an unterminated class, which matches nothing.
bool MatchClass(std::string_view pattern, std::size_t& p, unsigned char c, bool& broken)
{
    bool negated = false;
    if (p < pattern.size() && (pattern[p] == '!' || pattern[p] == '^')) {
        negated = true;
        ++p;
    }
    // A hit does not end the scan: p must still reach the closing ']' for Glob to go on behind it.
    bool matched = false;
    bool first = true;
    int previous = -1; // the last single character, for a range
    while (true) {
        if (p >= pattern.size()) {
            broken = true;
            return false;
        }
        auto ch = static_cast<unsigned char>(pattern[p]);
        // A ']' in first place is a member, so "[]a]" matches ']' or 'a'.
        if (ch == ']' && !first) {
            break;
        }
        first = false;
        if (ch == '\\') {
            ++p;
            if (p >= pattern.size()) {
                broken = true;
                return false;
            }
            ch = static_cast<unsigned char>(pattern[p]);
            matched = matched || ch == c;
            previous = ch;
        } else if (ch == '-' && previous >= 0 && p + 1 < pattern.size() && pattern[p + 1] != ']') {
            // A range needs a single character before the '-' and a member after it; in "[-a]" and
            // "[a-]" the '-' stands for itself.
            ++p;
            auto high = static_cast<unsigned char>(pattern[p]);
            if (high == '\\') {
                ++p;
                if (p >= pattern.size()) {
                    broken = true;
                    return false;
                }
                high = static_cast<unsigned char>(pattern[p]);
            }
            // The low end was already compared as a single character, so the reversed "[z-a]"
            // still matches 'z'.
            matched = matched || (c >= previous && c <= high);
            previous = -1;
        } else if (ch == '[' && p + 1 < pattern.size() && pattern[p + 1] == ':') {
            const std::size_t close = pattern.find(":]", p + 2);
            if (close == std::string_view::npos) {
                // Not a class name: a plain '['.
                matched = matched || c == '[';
                previous = '[';
            } else {
                // In "[[:alpha:]]" p is 1 and close is 8, so the name is the 5 characters from 3;
                // p becomes 9 and the loop's step puts it on the last ']'.
                const std::string_view name = pattern.substr(p + 2, close - p - 2);
                matched = matched || InClassName(name, c);
                p = close + 1;
                previous = -1;
            }
        } else {
            matched = matched || ch == c;
            previous = ch;
        }
        ++p;
    }
    return matched != negated;
}

// Takes positions into the whole pattern, not a cut-off rest, because the "**" test looks at the
// character before the stars.
TGlob Glob(std::string_view pattern, std::size_t p, std::string_view text, std::size_t t)
{
    for (; p < pattern.size(); ++p, ++t) {
        char pc = pattern[p];
        // With the text used up, a star that takes more leaves no more to match, hence the abort.
        // A '*' may still match nothing: "a*" matches "a".
        if (t >= text.size() && pc != '*') {
            return TGlob::gAbortAll;
        }
        switch (pc) {
        case '\\':
            ++p;
            if (p >= pattern.size()) {
                return TGlob::gAbortAll; // a lone trailing '\' matches nothing
            }
            if (pattern[p] != text[t]) {
                return TGlob::gNoMatch;
            }
            break;
        case '?':
            if (text[t] == '/') {
                return TGlob::gNoMatch;
            }
            break;
        case '*': {
            const std::size_t starStart = p;
            while (p + 1 < pattern.size() && pattern[p + 1] == '*') {
                ++p;
            }
            bool crossesFolders = false;
            if (p > starStart) {
                // "**" counts only between slashes or at the ends; elsewhere it is a '*'.
                const bool openLeft = starStart == 0 || pattern[starStart - 1] == '/';
                const bool openRight = p + 1 == pattern.size() || pattern[p + 1] == '/';
                crossesFolders = openLeft && openRight;
                if (crossesFolders && p + 1 < pattern.size() &&
                    Glob(pattern, p + 2, text, t) == TGlob::gMatch) {
                    return TGlob::gMatch; // "**/" standing for no folder at all
                }
            }
            ++p;
            if (p == pattern.size()) {
                // A trailing star takes the rest, a single one only within the name.
                if (!crossesFolders && text.find('/', t) != std::string_view::npos) {
                    return TGlob::gAbortToStarStar;
                }
                return TGlob::gMatch;
            }
            if (!crossesFolders && pattern[p] == '/') {
                const std::size_t slash = text.find('/', t);
                if (slash == std::string_view::npos) {
                    return TGlob::gAbortAll;
                }
                // A single star before a '/' must end at the next '/', so it jumps there without
                // trials. If slash is 0, t wraps around and the loop's step brings it back to 0.
                t = slash;
                --p; // the loop's step brings p back to the '/'
                --t;
                break;
            }
            for (; t <= text.size(); ++t) {
                const TGlob rest = Glob(pattern, p, text, t);
                if (rest != TGlob::gNoMatch) {
                    if (!crossesFolders || rest != TGlob::gAbortToStarStar) {
                        return rest;
                    }
                } else if (!crossesFolders && t < text.size() && text[t] == '/') {
                    return TGlob::gAbortToStarStar;
                }
                if (t == text.size()) {
                    break;
                }
            }
            return TGlob::gAbortAll;
        }
        case '[': {
            // Tested before the class, since a negated one such as "[!a]" would otherwise accept
            // '/'.
            if (text[t] == '/') {
                return TGlob::gNoMatch;
            }
            ++p;
            bool broken = false;
            const bool matched = MatchClass(pattern, p, static_cast<unsigned char>(text[t]), broken);
            if (broken) {
                return TGlob::gAbortAll;
            }
            if (!matched) {
                return TGlob::gNoMatch;
            }
            break;
        }
        default:
            if (pc != text[t]) {
                return TGlob::gNoMatch;
            }
            break;
        }
    }
    // Text left over is no abort, as an earlier star can take more: "*.o" on "a.o.o" fails with
    // "a" and matches with "a.o".
    return t >= text.size() ? TGlob::gMatch : TGlob::gNoMatch;
}

} // namespace

bool WildMatch(std::string_view pattern, std::string_view text)
{
    return Glob(pattern, 0, text, 0) == TGlob::gMatch;
}

void TGitIgnore::Add(std::string_view text)
{
    if (Utf8::StartsWithBom(text)) {
        text.remove_prefix(3);
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // Goes before AddLine trims blanks, which would stop at the '\r'.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        AddLine(line);
        start = end + 1;
    }
}

void TGitIgnore::AddLine(std::string_view line)
{
    if (line.empty() || line.front() == '#') {
        return;
    }
    // Trailing blanks go unless a backslash keeps the one right after it.
    std::size_t keep = line.size();
    while (keep > 0 && line[keep - 1] == ' ') {
        std::size_t backslashes = 0;
        // An odd number of backslashes escapes the blank. With one backslash and two blanks after
        // "a", the last blank goes and the first stays; after two backslashes both go.
        while (keep - 1 > backslashes && line[keep - 2 - backslashes] == '\\') {
            ++backslashes;
        }
        if (backslashes % 2 == 1) {
            break;
        }
        --keep;
    }
    line = line.substr(0, keep);
    TRule rule;
    if (!line.empty() && line.front() == '!') {
        rule.negated = true;
        line.remove_prefix(1);
    }
    if (!line.empty() && line.back() == '/') {
        rule.folderOnly = true;
        line.remove_suffix(1);
    }
    if (line.empty()) {
        return;
    }
    // Tested after the trailing '/' is gone and before a leading one goes: "build/" is not
    // anchored, "/build" is.
    rule.anchored = line.find('/') != std::string_view::npos;
    if (line.front() == '/') {
        line.remove_prefix(1);
    }
    // Copies the characters, as line is only a view of the caller's text.
    rule.pattern = line;
    m_rules.push_back(std::move(rule));
}

TIgnoreVerdict TGitIgnore::Match(std::string_view path, bool isFolder) const
{
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The first hit from the end decides: with "*.o" followed by "!keep.o", keep.o is kept.
    for (auto rule = m_rules.rbegin(); rule != m_rules.rend(); ++rule) {
        // Only the path itself is tested, not its parents: "build/" says nothing about the file
        // build/x.o.
        if (rule->folderOnly && !isFolder) {
            continue;
        }
        if (WildMatch(rule->pattern, rule->anchored ? path : name)) {
            return rule->negated ? TIgnoreVerdict::ivKept : TIgnoreVerdict::ivIgnored;
        }
    }
    return TIgnoreVerdict::ivUndecided;
}
