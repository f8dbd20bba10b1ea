// The viewer's own settings (recent files and the like) in Viewer.ini beside FormSettings.ini.
#include "shell/ViewerSettings.h"

#include "platform/FileSystem.h"
#include "platform/MemIniFile.h"
#include "shell/NativePath.h"
#include "shell/TPersistentFormPos_class.h"
#include "walk/BytePath.h"

#include <QGuiApplication>

#include <algorithm>

namespace {

constexpr std::string_view kRecentSection = "RecentFiles";

std::string RecentKey(int index) { return "File" + std::to_string(index + 1); }

// The INI reader trims blanks around the value and splits at line ends.
bool SurvivesAsValue(const QString& path)
{
    return !path.isEmpty() && path.trimmed() == path && !path.contains(u'\n') && !path.contains(u'\r');
}

} // namespace

bool TViewerSettings::HoldsValue(std::string_view value)
{
    return !value.empty() && value.find_first_of("\r\n") == std::string_view::npos && value.front() != ' ' &&
           value.back() != ' ' && value.front() != '\t' && value.back() != '\t';
}

TViewerSettings::TViewerSettings(std::string fileName) : m_fileName(std::move(fileName))
{
    try {
        m_ini = std::make_unique<TMemIniFile>(m_fileName);
    } catch (...) {
        // An unreadable file: run on the defaults and write a fresh one on the first change.
        m_ini = std::make_unique<TMemIniFile>(std::string());
    }
}

TViewerSettings::~TViewerSettings() = default;

std::string TViewerSettings::DefaultFileName()
{
    return TPersistentFormPos::GetAppDataPath() + NativePath::Encode(QGuiApplication::applicationDisplayName()) +
           "/Viewer.ini";
}

QStringList TViewerSettings::RecentFiles() const
{
    QStringList files;
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        const QString path = NativePath::Decode(m_ini->ReadString(kRecentSection, RecentKey(i), {}));
        if (SurvivesAsValue(path) && !files.contains(path)) {
            files.append(path);
        }
    }
    return files;
}

void TViewerSettings::AddRecentFile(const QString& path)
{
    if (!SurvivesAsValue(path)) {
        return;
    }
    QStringList files = RecentFiles();
    if (!files.isEmpty() && files.front() == path) {
        return;
    }
    files.removeAll(path);
    files.prepend(path);
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        m_ini->WriteString(kRecentSection, RecentKey(i), i < files.size() ? NativePath::Encode(files[i]) : std::string());
    }
    Store();
}

std::string TViewerSettings::ReadString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue) const
{
    return m_ini->ReadString(section, key, defaultValue);
}

int TViewerSettings::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    return m_ini->ReadInteger(section, key, defaultValue);
}

void TViewerSettings::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    WriteStrings(section, {{std::string(key), std::string(value)}});
}

void TViewerSettings::WriteStrings(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values)
{
    bool changed = false;
    for (const auto& [key, value] : values) {
        if (!m_ini->ValueExists(section, key) || m_ini->ReadString(section, key, {}) != value) {
            m_ini->WriteString(section, key, value);
            changed = true;
        }
    }
    if (changed) {
        Store();
    }
}

void TViewerSettings::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TViewerSettings::Store()
{
    try {
        FileSystem::ForceDirectories(BytePath::DirName(m_fileName));
        if (m_ini->FileName() != m_fileName) {
            // The file could not be read at the start: replace it with what is known now.
            FileSystem::DeleteFile(m_fileName);
            auto named = std::make_unique<TMemIniFile>(m_fileName);
            named->SetText(m_ini->Text());
            m_ini = std::move(named);
        }
        m_ini->UpdateFile();
    } catch (...) {
        // A comfort setting that cannot be kept is not worth interrupting the reader for.
    }
}
