// A file's path, converted once where it enters the program.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// The same path in both forms the program needs: the bytes the file system knows
// it by, and the text Qt and people get (see NativePath for how bytes that are no
// UTF-8 survive the round trip). Made where a path comes in, from the open
// dialog, the command line, D-Bus, a drop or the recent list, and passed on as it
// is, so no later step encodes it again.
class TFilePath {
public:
    TFilePath() = default;
    // From the decoded text, as NativePath::Decode gives it.
    explicit TFilePath(const QString& text);
    static TFilePath FromNative(std::string_view bytes);
    // A path as a person or Qt's file dialog gave it: one the dialog shows with
    // U+FFFD is looked up for the file it names first.
    static TFilePath Entered(const QString& path);

    bool Empty() const { return m_native.empty(); }
    const std::string& Native() const { return m_native; }
    const QString& Text() const { return m_text; }
    // For captions, tabs and the status bar: the whole path, and its last part.
    QString Display() const;
    QString DisplayFileName() const;

    friend bool operator==(const TFilePath& a, const TFilePath& b) { return a.m_native == b.m_native; }

private:
    QString m_text;
    std::string m_native;
};
