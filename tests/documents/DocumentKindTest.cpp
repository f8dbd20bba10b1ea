// Document kind and extension by the file name alone.
#include "documents/DocumentKind.h"

#include "ReadableName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The extension is expected with its dot and in the letter case of the path, and kind is the
// answer of the call that names no set of form extensions.
struct TKindCase {
    const char* path;
    const char* extension;
    TDocumentKind kind;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TKindCase; failures then show the path instead of the bytes of the struct.
void PrintTo(const TKindCase& c, std::ostream* os) { *os << c.path; }

class DocumentKindByName : public ::testing::TestWithParam<TKindCase> {};

TEST_P(DocumentKindByName, FollowsTheLastDot)
{
    EXPECT_EQ(ExtractFileExt(GetParam().path), GetParam().extension);
    EXPECT_EQ(DocumentKindOf(GetParam().path), GetParam().kind);
    // Asked for every kind, the Lazarus, CLX and FireMonkey names are forms as well.
    const std::string extension = ExtractFileExt(GetParam().path);
    // Compares exact spellings, as the rows below use them. A new row such as "a.lfm" needs its
    // spelling here too, or the next check would expect kPlain for it.
    const bool other = extension == ".LFM" || extension == ".xfm" || extension == ".fmx";
    EXPECT_EQ(DocumentKindOf(GetParam().path, TFormNames::fnEvery), other ? TDocumentKind::dkFormFile : GetParam().kind);
}

constexpr auto kPlain = TDocumentKind::dkPlainSource;
constexpr auto kForm = TDocumentKind::dkFormFile;

// Backslash, slash and colon each end the search for a dot, so "c:x.dfm:stream" has no extension,
// while "trailing." has the bare dot.
INSTANTIATE_TEST_SUITE_P(
    Names, DocumentKindByName,
    ::testing::Values(
        TKindCase{"UNIT1.PAS", ".PAS", kPlain},
        TKindCase{"a.Pas", ".Pas", kPlain},
        TKindCase{"/src/Makefile", "", kPlain},
        TKindCase{"Form1.DFM", ".DFM", kForm},
        TKindCase{"x.Nfm", ".Nfm", kForm},
        TKindCase{"/home/u/y.frm", ".frm", kForm},
        TKindCase{"main.LFM", ".LFM", kPlain},
        TKindCase{"clx.xfm", ".xfm", kPlain},
        TKindCase{"Phone.fmx", ".fmx", kPlain},
        TKindCase{"x.dfm\\readme", "", kPlain},
        TKindCase{"/home/x.dfm/readme", "", kPlain},
        TKindCase{"c:x.dfm:stream", "", kPlain},
        TKindCase{"archive.tar.dfm", ".dfm", kForm},
        TKindCase{"form.dfm.bak", ".bak", kPlain},
        TKindCase{"trailing.", ".", kPlain},
        TKindCase{".dfm", ".dfm", kForm},
        TKindCase{"Ärger.DFM", ".DFM", kForm},
        TKindCase{"", "", kPlain}),
    [](const ::testing::TestParamInfo<TKindCase>& info) { return TestNames::ReadableName(info.index, info.param.path); });

} // namespace
