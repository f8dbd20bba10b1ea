// Which files a folder search takes: wildcard patterns on the file name, such as "*.pas;*.dfm".
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Patterns use '*', '?' and '[...]' as a shell does, against the base name only, with
// ASCII case ignored (Windows code bases spell extensions either way). No pattern at
// all takes every file.
class TFileNamePatterns {
public:
    TFileNamePatterns() = default;
    // Patterns separated by ';', ',' or blanks; empty parts are dropped.
    explicit TFileNamePatterns(std::string_view list);

    bool Matches(std::string_view fileName) const;
    bool Empty() const { return m_patterns.empty(); }
    const std::vector<std::string>& Patterns() const { return m_patterns; }

private:
    std::vector<std::string> m_patterns;
};

// The Pascal sources, include, project and form files the viewer knows, as a pattern list.
inline constexpr std::string_view kPascalFilePatterns = "*.pas;*.pp;*.inc;*.dpr;*.dpk;*.lpr;*.dfm;*.nfm;*.frm;*.lfm;*.xfm;*.fmx";
