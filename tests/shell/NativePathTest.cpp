// File names as bytes: every byte survives decoding, people see U+FFFD, URLs and the open dialog's names find the file; the path value holds both forms.
#include "shell/FilePath.h"
#include "shell/NativePath.h"

#include "TestFiles.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Pairs the raw bytes of a name with the text shown for it. A byte outside any well-formed UTF-8
// sequence gives one U+FFFD of its own, not one for the whole run: E2 82, cut short, shows two.
struct TBytesCase {
    const char* what;
    std::string bytes;
    const char16_t* shown; // what people see
};

TEST(NativePath, EveryByteStringComesBackAndShowsWithReplacements)
{
    const TBytesCase cases[] = {
        {"ASCII", "/tmp/Unit1.pas", u"/tmp/Unit1.pas"},
        {"UTF-8 umlaut", "/tmp/\xC3\xA4.pas", u"/tmp/\u00E4.pas"},
        {"Windows-1252 umlaut", "/tmp/a\xE4.pas", u"/tmp/a\uFFFD.pas"},
        {"two such bytes", "\xDC\xE4", u"\uFFFD\uFFFD"},
        {"sequence cut short", "a\xE2\x82", u"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xB3\xA4", u"\uFFFD\uFFFD\uFFFD"},
        {"past Unicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        // U+1F4E4: its low surrogate lies in the range the escaped bytes use.
        {"character outside the BMP", "\xF0\x9F\x93\xA4.pas", u"\U0001F4E4.pas"},
        {"continuation byte alone", "\x80", u"\uFFFD"},
    };
    for (const TBytesCase& c : cases) {
        const QString decoded = NativePath::Decode(c.bytes);
        // The way back to the bytes matters because the shown text loses them: DC and E4 both
        // appear as U+FFFD, while the decoded text must still tell them apart. That is why Decode
        // and Display give different strings for such names.
        EXPECT_EQ(NativePath::Encode(decoded), c.bytes) << c.what;
        EXPECT_EQ(NativePath::Display(decoded), QString::fromUtf16(c.shown)) << c.what;
        // The path value made from either side holds both.
        const TFilePath path = TFilePath::FromNative(c.bytes);
        EXPECT_EQ(path, TFilePath(decoded)) << c.what;
        EXPECT_EQ(path.Text(), decoded) << c.what;
        EXPECT_EQ(path.Display(), QString::fromUtf16(c.shown)) << c.what;
    }
    // Just the part after the last slash is left, so the E4 in the folder name plays no part, and
    // the ampersand comes through single.
    EXPECT_EQ(NativePath::DisplayFileName(NativePath::Decode("/x\xE4/R\xE4&D.pas")), QString::fromUtf16(u"R\uFFFD&D.pas"));
    EXPECT_EQ(NativePath::Encode(QString::fromUtf16(u"\U0001F4E4")), "\xF0\x9F\x93\xA4");
}

TEST(NativePath, OnlyNamesOfValidUtf8AreWithinQtsReach)
{
    EXPECT_TRUE(NativePath::QtCanReach(QString::fromUtf16(u"/tmp/\u00E4\U0001F4E4.pas")));
    EXPECT_FALSE(NativePath::QtCanReach(NativePath::Decode("/tmp/a\xE4.pas")));
}

TEST(NativePath, FileUrlsCarryEveryByte)
{
    // The name mixes a lone E4, a space, a number sign, a percent sign and a valid C3 A4. Left
    // bare, the number sign would start a fragment and the percent sign an escape, so the path
    // would not survive the way back through QUrl.
    const QString raw = NativePath::Decode("/tmp/a\xE4 #%\xC3\xA4.pas");
    const QString uri = NativePath::ToFileUri(raw);
    EXPECT_EQ(uri, QStringLiteral("file:///tmp/a%E4%20%23%25%C3%A4.pas"));
    EXPECT_EQ(NativePath::FromFileUrl(QUrl(uri)), raw);
    // What other programs send.
    EXPECT_EQ(NativePath::FromFileUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/b c.pas"))), QStringLiteral("/tmp/b c.pas"));
    // The host localhost means this machine and is dropped from the path; a URL of another scheme
    // gives an empty string, which callers can tell from a path.
    EXPECT_EQ(NativePath::FromFileUrl(QUrl(QStringLiteral("file://localhost/tmp/x.pas"))), QStringLiteral("/tmp/x.pas"));
    EXPECT_EQ(NativePath::FromFileUrl(QUrl(QStringLiteral("https://example.invalid/x.pas"))), QString());
}

struct TResolveCase {
    const char* what;
    QString asked;
    std::string found; // relative to the folder; empty: the path comes back unchanged
};

TEST(NativePath, NamesFromTheOpenDialogFindTheFileTheyShow)
{
    const TTempDir dir("native");
    const QString root = NativePath::Decode(dir.Path().string());
    dir.Write("a\xE5.pas", "second");
    // The expected match is written after its rival, so creation order cannot explain the result:
    // E4 sorts before E5 and wins by its bytes.
    dir.Write("a\xE4.pas", "first");
    dir.Write("\xC3\xA4.pas", "utf-8");
    fs::create_directories(dir.Path() / "sub\xFC");
    TestFiles::Spit(dir.Path() / "sub\xFC" / "b\xF6.pas", "deep");
    const QString replacement(QChar(0xFFFD));

    // U+FFFD in the asked name stands for any byte shown that way, so a, U+FFFD, .pas fits both
    // raw names. In the second case the folder carries the mark too and has to be found before the
    // file within it. Where no file fits, the asked text comes back as it was.
    const TResolveCase cases[] = {
        {"one part, two candidates: the first by bytes", root + "/a" + replacement + ".pas", "a\xE4.pas"},
        {"a folder too", root + "/sub" + replacement + "/b" + replacement + ".pas", "sub\xFC/b\xF6.pas"},
        {"a name that exists is kept", root + QString::fromUtf16(u"/\u00E4.pas"), ""},
        {"nothing shows so", root + "/c" + replacement + ".pas", ""},
        {"a relative path is kept", "a" + replacement + ".pas", ""},
    };
    for (const TResolveCase& c : cases) {
        const QString resolved = NativePath::Resolve(c.asked);
        if (c.found.empty()) {
            EXPECT_EQ(resolved, c.asked) << c.what;
        } else {
            EXPECT_EQ(NativePath::Encode(resolved), (dir.Path() / c.found).string()) << c.what;
        }
        // Making a path value from an entered name must give the same result as Resolve, also
        // where the name is kept unchanged.
        EXPECT_EQ(TFilePath::Entered(c.asked).Text(), resolved) << c.what;
    }
}

} // namespace
