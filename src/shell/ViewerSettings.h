// The viewer's own settings (recent files and the like) in Viewer.ini beside FormSettings.ini.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TMemIniFile;

// Read once when created; every change is written at once, so nothing is
// lost when the program dies, and a run that changes nothing never creates
// the file. The settings are a comfort: a file that cannot be read gives the
// defaults and a failed write is ignored, neither is reported.
class TViewerSettings {
public:
    static constexpr int kMaxRecentFiles = 10;

    // Reads fileName when it exists.
    explicit TViewerSettings(std::string fileName);
    ~TViewerSettings();
    TViewerSettings(const TViewerSettings&) = delete;
    TViewerSettings& operator=(const TViewerSettings&) = delete;

    // <application-data folder>/<application title>/Viewer.ini, the folder FormSettings.ini lives in.
    static std::string DefaultFileName();
    const std::string& FileName() const { return m_fileName; }

    // Newest first, at most kMaxRecentFiles, no path twice.
    QStringList RecentFiles() const;
    // Puts path at the front (moving it there when already listed). A path that
    // a line of the file cannot hold as it is (line breaks, blanks at either
    // end, empty) is not remembered.
    void AddRecentFile(const QString& path);

    // Plain values for further settings; a write goes to the file at once.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    // Whether a value (bytes) reads back as written: not empty, no line break, no blank at an end.
    static bool HoldsValue(std::string_view value);
    // Several values of one section, written to the file once.
    void WriteStrings(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values);

private:
    void Store();

    std::string m_fileName;
    std::unique_ptr<TMemIniFile> m_ini;
};
