// The codings chosen for single files, kept in the viewer's settings so that a file
// opened again is shown the same way.
#pragma once

#include "coding/CodingChoice.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class TViewerSettings;

// Newest first, at most kMaxFiles; an older choice falls off the end. Each entry is
// one value "name path" under [Dateikodierungen], the path as the file system has it.
class TFileCodings {
public:
    static constexpr int kMaxFiles = 50;

    explicit TFileCodings(TViewerSettings& settings) : m_settings(settings) {}

    std::optional<TCodingChoice> For(const std::string& path) const;
    // A path a settings line cannot hold (a line break, blanks at an end) is not kept.
    void Remember(const std::string& path, TCodingChoice choice);
    void Forget(const std::string& path);

private:
    using TEntries = std::vector<std::pair<std::string, TCodingChoice>>;
    TEntries Read() const;
    void Write(const TEntries& entries);

    TViewerSettings& m_settings;
};
