// A file's path in the file system's bytes and in Qt's text.
#include "shell/FilePath.h"

#include "shell/NativePath.h"

TFilePath::TFilePath(const QString& text) : m_text(text), m_native(NativePath::Encode(text)) {}

TFilePath TFilePath::FromNative(std::string_view bytes)
{
    TFilePath path;
    path.m_text = NativePath::Decode(bytes);
    path.m_native = std::string(bytes);
    return path;
}

TFilePath TFilePath::Entered(const QString& path) { return TFilePath(NativePath::Resolve(path)); }

QString TFilePath::Display() const { return NativePath::Display(m_text); }

QString TFilePath::DisplayFileName() const { return NativePath::DisplayFileName(m_text); }
