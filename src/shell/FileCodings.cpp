// The per-file codings in Viewer.ini.
#include "shell/FileCodings.h"

#include "shell/ViewerSettings.h"

#include <algorithm>

namespace {

// Keeps a short list of path and coding pairs in numbered settings values. Nothing is cached here:
// a lookup reads the slots afresh and scans them, while a change reads them, edits the list in
// memory and writes the whole block back. Slot order carries the age of a choice, so Read and
// Write must both keep it.
constexpr std::string_view kSection = "Dateikodierungen";

std::string EntryKey(int index) { return "Datei" + std::to_string(index + 1); }

} // namespace

TFileCodings::TEntries TFileCodings::Read() const
{
    TEntries entries;
    for (int i = 0; i < kMaxFiles; ++i) {
        const std::string value = m_settings.ReadString(kSection, EntryKey(i), {});
        // Only the first blank separates, so a path may hold blanks itself; a choice name may not.
        const std::size_t blank = value.find(' ');
        // Skips an empty slot instead of stopping, so entries after a gap still count.
        if (blank == std::string::npos) {
            continue;
        }
        const std::optional<TCodingChoice> choice = CodingChoiceFromName(std::string_view(value).substr(0, blank));
        std::string path = value.substr(blank + 1);
        // Of two slots with one path the lower-numbered, newer one wins.
        const bool known = std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == path; });
        if (choice && TViewerSettings::HoldsValue(path) && !known) {
            entries.emplace_back(std::move(path), *choice);
        }
    }
    return entries;
}

void TFileCodings::Write(const TEntries& entries)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 0; i < kMaxFiles; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Slots past the end are written empty; otherwise an entry dropped from the list would
        // come back at the next Read.
        values.emplace_back(EntryKey(i), at < entries.size() ? CodingChoiceName(entries[at].second) + ' ' + entries[at].first
                                                             : std::string());
    }
    m_settings.WriteStrings(kSection, values);
}

std::optional<TCodingChoice> TFileCodings::For(const std::string& path) const
{
    for (const auto& [file, choice] : Read()) {
        if (file == path) {
            return choice;
        }
    }
    return std::nullopt;
}

void TFileCodings::Remember(const std::string& path, TCodingChoice choice)
{
    if (!TViewerSettings::HoldsValue(path)) {
        return;
    }
    TEntries entries = Read();
    // Taking the old entry out first moves a known path to the front without pushing another one
    // out.
    std::erase_if(entries, [&](const auto& e) { return e.first == path; });
    entries.emplace(entries.begin(), path, choice);
    if (entries.size() > static_cast<std::size_t>(kMaxFiles)) {
        entries.resize(static_cast<std::size_t>(kMaxFiles));
    }
    Write(entries);
}

void TFileCodings::Forget(const std::string& path)
{
    TEntries entries = Read();
    if (std::erase_if(entries, [&](const auto& e) { return e.first == path; }) > 0) {
        Write(entries);
    }
}
