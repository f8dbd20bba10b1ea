// The configuration each project was last read in, kept in the viewer's settings so that
// a project opened again is read the same way.
#pragma once

#include "project/ProjectFile.h"

#include <string>
#include <utility>
#include <vector>

class TViewerSettings;

// Newest first, at most kMaxProjects; an older choice falls off the end. Each entry is
// one value "configuration|platform|path" under [Projektkonfiguration], the path as the
// file system has it.
class TProjectChoices {
public:
    static constexpr int kMaxProjects = 50;

    explicit TProjectChoices(TViewerSettings& settings) : m_settings(settings) {}

    // The project's own defaults (an empty choice) when none is kept.
    TProjectChoice For(const std::string& projectFile) const;
    // A path or name a settings line cannot hold (a line break, blanks at an end, a '|'
    // in a name) is not kept.
    void Remember(const std::string& projectFile, const TProjectChoice& choice);

    // Every kept choice, newest first.
    using TEntries = std::vector<std::pair<std::string, TProjectChoice>>;
    TEntries All() const;

private:
    void Write(const TEntries& entries);

    TViewerSettings& m_settings;
};
