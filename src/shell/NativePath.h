// File names as the file system holds them: bytes, mostly UTF-8 but not always.
#pragma once

#include <QString>

#include <string>
#include <string_view>

class QUrl;

// A name copied from an old Windows disk may hold a byte such as 0xE4 that is
// no UTF-8. Qt's own conversions turn such a byte into U+FFFD for good, and the
// file can no longer be named. Paths in this program are therefore decoded
// here: valid UTF-8 as usual, every other byte b as the lone surrogate
// U+DC00 + b, which no valid text contains, so that Encode gives the very same
// bytes back. Such a path goes to the file system only through Encode, and to
// people only through Display.
namespace NativePath {

QString Decode(std::string_view bytes);
std::string Encode(const QString& path);

// For captions, tabs and the status bar: a byte that is no UTF-8 shows as
// U+FFFD, as Qt's own dialogs show the name.
QString Display(const QString& path);
// The last part of the path, for people.
QString DisplayFileName(const QString& path);

// Whether Qt's own file classes (a watcher, QFileInfo) can reach the path:
// true unless it holds a byte that is no UTF-8.
bool QtCanReach(const QString& path);

// True for an existing file that is not a folder, and for anything existing.
bool IsFile(const QString& path);
bool Exists(const QString& path);

// The current folder, decoded.
QString CurrentDir();
// path made absolute against the current folder, with "." and ".." taken out.
QString Absolute(const QString& path);

// file: URLs: the local path with every byte kept, and back. A URL naming
// another host gives Qt's "//host/path"; a URL of another scheme gives "".
QString FromFileUrl(const QUrl& url);
QString ToFileUri(const QString& path);

// Qt's file dialog hands back names in which each such byte has already become
// U+FFFD. For an absolute path that does not exist and holds U+FFFD, each such part is
// looked up in its folder among the names that show the same; the first by
// byte order is taken. Any other path comes back as it is.
QString Resolve(const QString& path);

} // namespace NativePath
