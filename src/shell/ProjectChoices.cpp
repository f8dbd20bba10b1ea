// The per-project configurations in Viewer.ini.
#include "shell/ProjectChoices.h"

#include "shell/ViewerSettings.h"

#include <algorithm>

namespace {

// Stores a configuration and platform per project file in numbered settings values, each holding
// three fields parted by bars. For and Remember both go through All, which parses the slots anew
// on each call, so the settings stay the only state. Remember edits that list in memory, and Write
// then replaces the complete block.
constexpr std::string_view kChoicesSection = "Projektkonfiguration";

std::string ChoiceKey(int index) { return "Projekt" + std::to_string(index + 1); }

// A bar inside a name would shift the split in All; the path comes last and may contain bars. An
// empty name passes.
bool KeptAsName(const std::string& name) { return name.find_first_of("|\r\n") == std::string::npos; }

} // namespace

TProjectChoices::TEntries TProjectChoices::All() const
{
    TEntries entries;
    for (int i = 0; i < kMaxProjects; ++i) {
        const std::string value = m_settings.ReadString(kChoicesSection, ChoiceKey(i), {});
        const std::size_t first = value.find('|');
        // For "Debug|Win32|/p/a" first is 5 and second 11, so the names are characters 0 to 4 and
        // 6 to 10, and the path starts at 12.
        const std::size_t second = first == std::string::npos ? first : value.find('|', first + 1);
        if (second == std::string::npos) {
            continue;
        }
        std::string path = value.substr(second + 1);
        const bool known = std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == path; });
        if (TViewerSettings::HoldsValue(path) && !known) {
            entries.emplace_back(std::move(path),
                                 TProjectChoice{value.substr(0, first), value.substr(first + 1, second - first - 1)});
        }
    }
    return entries;
}

void TProjectChoices::Write(const TEntries& entries)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 0; i < kMaxProjects; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Writes every slot, the spare ones empty, so that a shorter list leaves no stale entries
        // behind.
        values.emplace_back(ChoiceKey(i), at < entries.size() ? entries[at].second.configuration + '|' +
                                                                   entries[at].second.platform + '|' + entries[at].first
                                                             : std::string());
    }
    m_settings.WriteStrings(kChoicesSection, values);
}

TProjectChoice TProjectChoices::For(const std::string& projectFile) const
{
    for (const auto& [file, choice] : All()) {
        if (file == projectFile) {
            return choice;
        }
    }
    return {};
}

void TProjectChoices::Remember(const std::string& projectFile, const TProjectChoice& choice)
{
    // Refused before anything is read or written, so a choice kept earlier for this project stays
    // in force.
    if (!TViewerSettings::HoldsValue(projectFile) || !KeptAsName(choice.configuration) || !KeptAsName(choice.platform)) {
        return;
    }
    TEntries entries = All();
    std::erase_if(entries, [&](const auto& e) { return e.first == projectFile; });
    entries.emplace(entries.begin(), projectFile, choice);
    // With 50 other projects kept, the new one makes 51 and the last is cut.
    if (entries.size() > static_cast<std::size_t>(kMaxProjects)) {
        entries.resize(static_cast<std::size_t>(kMaxProjects));
    }
    Write(entries);
}
