// File names decoded so that every byte survives the way back to the file system.
#include "shell/NativePath.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace NativePath {

namespace {

// Translates paths between file system bytes and Qt text, and answers questions about them. Decode
// and Encode are the pair the rest builds on: the existence checks encode a path and hand those
// bytes to the system, while the current folder and local file URLs come in through Decode.
// Resolve goes the hard way back, from a name that has already lost bytes to one found on disk.
// Nothing is cached, so answers follow the file system at the time of the call.
constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kReplacement = 0xFFFD;

// The length of the valid UTF-8 sequence at the start of bytes (not empty), or 0.
std::size_t ValidSequence(std::string_view bytes, char32_t& codePoint)
{
    const Utf8::TSequence sequence = Utf8::Decode(bytes, 0);
    codePoint = sequence.codePoint;
    return sequence.length;
}

void AppendUtf8(std::string& out, char32_t c) { Utf8::Append(out, c); }

// Bytes below 0x80 are valid UTF-8 on their own, so escapes lie only in U+DC80 to U+DCFF.
bool IsEscape(char16_t c) { return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF; }

// The names in folder (bytes) whose display form is shown.
std::vector<std::string> NamesShownAs(const std::string& folder, const QString& shown)
{
    std::vector<std::string> names;
    // Resolve passes the root as an empty string, which opendir would refuse.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "/" : folder.c_str()), ::closedir);
    if (!dir) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) == shown) {
            names.emplace_back(name);
        }
    }
    // readdir promises no order; sorting makes the caller's pick of the first name repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

QString Decode(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        char32_t codePoint = 0;
        std::size_t length = ValidSequence(bytes, codePoint);
        if (length == 0) {
            // Byte 0xE4 becomes U+DCE4. Without the unsigned cast a signed char would count as -28
            // and give U+DBE4, which Encode could not turn back.
            text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[0])));
            // Just one byte is consumed, so a valid sequence right after a bad byte is still
            // recognised.
            length = 1;
        } else {
            text += QString::fromUcs4(&codePoint, 1);
        }
        bytes.remove_prefix(length);
    }
    return text;
}

std::string Encode(const QString& path)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        // Real pairs must be tested before escapes, because their low half can fall in the escape
        // range: U+1F4C4 is D83D DCC4, and DCC4 alone would be written as byte 0xC4.
        if (QChar::isHighSurrogate(c) && i + 1 < path.size() && QChar::isLowSurrogate(path[i + 1].unicode())) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(c, path[++i].unicode()));
        } else if (IsEscape(c)) {
            bytes += static_cast<char>(c - kEscapeBase);
        } else if (QChar::isSurrogate(c)) {
            // A surrogate that is neither paired nor an escape stands for no byte, so it cannot
            // survive.
            AppendUtf8(bytes, kReplacement);
        } else {
            AppendUtf8(bytes, c);
        }
    }
    return bytes;
}

QString Display(const QString& path)
{
    const std::string bytes = Encode(path);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Without a slash lastIndexOf gives -1, so mid(0) keeps the whole text.
QString DisplayFileName(const QString& path) { return Display(path.mid(path.lastIndexOf(u'/') + 1)); }

bool QtCanReach(const QString& path)
{
    const QByteArray qtBytes = QFile::encodeName(path);
    return Encode(path) == std::string_view(qtBytes.constData(), static_cast<std::size_t>(qtBytes.size()));
}

bool IsFile(const QString& path) { return FileSystem::FileExists(Encode(path)); }

bool Exists(const QString& path)
{
    // stat follows symbolic links, so a link whose target is gone counts as not existing.
    struct stat info {};
    return ::stat(Encode(path).c_str(), &info) == 0;
}

QString CurrentDir()
{
    std::string buffer(PATH_MAX, '\0');
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        return QStringLiteral("/");
    }
    buffer.resize(buffer.find('\0'));
    return Decode(buffer);
}

QString Absolute(const QString& path)
{
    // cleanPath works on the text alone: "/a/b/../c" becomes "/a/c" even where b is a symbolic
    // link.
    return QDir::cleanPath(path.startsWith(u'/') ? path : CurrentDir() + u'/' + path);
}

QString FromFileUrl(const QUrl& url)
{
    if (!url.isLocalFile()) {
        return {};
    }
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost")) {
        return url.toLocalFile();
    }
    // Qt decodes %E4 as UTF-8 and loses it; the encoded form still holds the byte.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return Decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString ToFileUri(const QString& path)
{
    const std::string bytes = Encode(path);
    // Slashes stay as separators; a byte such as 0xE4 becomes "%E4", which leaves plain ASCII for
    // fromLatin1.
    const QByteArray encoded =
        QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toPercentEncoding("/");
    return QStringLiteral("file://") + QString::fromLatin1(encoded);
}

QString Resolve(const QString& path)
{
    // A file whose name really contains U+FFFD exists as given and is left alone.
    if (!path.startsWith(u'/') || !path.contains(QChar(kReplacement)) || Exists(path)) {
        return path;
    }
    const QStringList parts = path.split(u'/');
    // The path starts with a slash, so the first part is empty and the loop adds "/" before each
    // later one.
    std::string resolved = Encode(parts.front());
    for (qsizetype i = 1; i < parts.size(); ++i) {
        std::string next = resolved + '/' + Encode(parts[i]);
        struct stat info {};
        // lstat accepts a dangling link as a present name. Parts without U+FFFD are taken over
        // unchecked.
        if (parts[i].contains(QChar(kReplacement)) && ::lstat(next.c_str(), &info) != 0) {
            const std::vector<std::string> names = NamesShownAs(resolved, parts[i]);
            if (names.empty()) {
                return path;
            }
            // The name found replaces the shown one, so the next part is looked up in the folder's
            // true bytes.
            next = resolved + '/' + names.front();
        }
        resolved = std::move(next);
    }
    return Decode(resolved);
}

} // namespace NativePath
