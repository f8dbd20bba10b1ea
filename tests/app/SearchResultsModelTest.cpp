// The results tree: file rows and their texts, match rows, and stepping from match to match across files.
#include "app/SearchResultsModel.h"

#include <gtest/gtest.h>

namespace {

// Builds search results by hand and checks the tree made from them: the texts of file and match
// rows, the totals, the steps from match to match and the decoding of lines. The fixture's three
// files cover the distinct kinds of row: all matches kept, a file that could not be read, and far
// more matches counted than kept. File makes one line and one match per given number, linking them
// by index; a negative count stands for as many matches as lines.
TGrepFileResult File(const std::string& path, std::vector<std::int64_t> lines, std::int64_t count = -1)
{
    TGrepFileResult file;
    file.path = path;
    for (const std::int64_t line : lines) {
        file.lines.push_back("line " + std::to_string(line));
        file.matches.push_back({line, 1, 4, file.lines.size() - 1});
    }
    file.matchCount = count >= 0 ? count : static_cast<std::int64_t>(lines.size());
    return file;
}

TGrepFileResult Problem(const std::string& path, TGrepFileStatus status)
{
    TGrepFileResult file;
    file.path = path;
    file.status = status;
    // Status text, then a colon and the detail; the row is expected to show only the first part
    // and the tooltip all of it.
    file.reason = std::string(GrepFileStatusText(status)) + ": weil";
    return file;
}

class SearchResultsModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_model.Reset("/base", TCodingChoice());
        std::vector<TGrepFileResult> files;
        files.push_back(File("/base/a.pas", {3, 7}));
        files.push_back(Problem("/base/gone.pas", TGrepFileStatus::gfsUnreadable));
        // One kept line but 12,345 counted matches, for the rows and totals that must tell the two
        // apart.
        files.push_back(File("/base/sub/b.pas", {1}, 12'345));
        m_model.Append(std::move(files));
    }

    // "row" for a file row, "row.match" for a match row, "-" for none.
    static std::string Name(const QModelIndex& index)
    {
        if (!index.isValid()) {
            return "-";
        }
        // Only match rows have a parent, so a valid parent decides between the two forms: the
        // second match of the first file is "0.1".
        return index.parent().isValid() ? std::to_string(index.parent().row()) + "." + std::to_string(index.row())
                                        : std::to_string(index.row());
    }

    // The reverse of Name: "2" gives the third file row, "2.0" its first match and "-" the invalid
    // index, so steps can be written as pairs of short names.
    QModelIndex At(const std::string& name) const
    {
        if (name == "-") {
            return {};
        }
        const auto dot = name.find('.');
        const QModelIndex file = m_model.index(std::stoi(name.substr(0, dot)), 0);
        return dot == std::string::npos ? file : m_model.index(std::stoi(name.substr(dot + 1)), 0, file);
    }

    TSearchResultsModel m_model;
};

TEST_F(SearchResultsModel, FileRowsNameTheFileBelowTheFolderWithCountOrProblem)
{
    ASSERT_EQ(m_model.rowCount(), 3);
    EXPECT_EQ(m_model.index(0, 0).data().toString(), QStringLiteral("a.pas (2)"));
    EXPECT_EQ(m_model.index(1, 0).data().toString(), QStringLiteral("gone.pas – nicht lesbar"));
    EXPECT_EQ(m_model.index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("nicht lesbar: weil"));
    // Only some of a file's matches are kept; its count stays exact.
    EXPECT_EQ(m_model.index(2, 0).data().toString(), QStringLiteral("sub/b.pas (12.345, 1 gezeigt)"));
    // Row 0 has a child for each kept match, while the unreadable file has none and so cannot be
    // expanded.
    EXPECT_EQ(m_model.rowCount(m_model.index(0, 0)), 2);
    EXPECT_EQ(m_model.rowCount(m_model.index(1, 0)), 0);
    EXPECT_EQ(At("0.1").data().toString(), QStringLiteral("7: line 7"));
    EXPECT_EQ(At("0.1").data(TSearchResultsModel::kLineRole).toInt(), 7);
    EXPECT_EQ(At("0.1").parent(), m_model.index(0, 0));
    // 2 matches in a.pas plus 12,345 in b.pas. The shown count takes the kept ones instead, 2 + 1,
    // and the unreadable file counts as neither.
    EXPECT_EQ(m_model.MatchCount(), 12'347);
    EXPECT_EQ(m_model.MatchedFileCount(), 2);
    EXPECT_EQ(m_model.ShownMatchCount(), 3);
}

TEST_F(SearchResultsModel, StepsGoFromMatchToMatchOverFilesWithout)
{
    // "-" as a start means no current row: forward begins at the first match and back at the last.
    // A file row counts as standing before its own matches, so "2" goes back to "0.1", and "1",
    // which has no matches, is passed over. At either end the step gives "-" and does not wrap
    // round.
    const struct {
        const char* from;
        bool forward;
        const char* to;
    } cases[] = {
        {"-", true, "0.0"},  {"0", true, "0.0"},   {"0.0", true, "0.1"}, {"0.1", true, "2.0"},
        {"1", true, "2.0"},  {"2.0", true, "-"},   {"-", false, "2.0"},  {"2.0", false, "0.1"},
        {"2", false, "0.1"}, {"0.1", false, "0.0"}, {"0.0", false, "-"},  {"0", false, "-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Name(m_model.StepMatch(At(c.from), c.forward)), c.to) << c.from << (c.forward ? " forward" : " back");
    }
}

TEST_F(SearchResultsModel, LinesAreShownInTheSearchedCoding)
{
    const std::string bytes = "Gr\xC3\xBC\xC3\x9F\tX";
    // Read as UTF-8, C3 BC is ü and C3 9F is ß; read as Windows-1252, each of the four bytes is a
    // character of its own. The tab becomes a space either way.
    EXPECT_EQ(m_model.DecodeLine(bytes, true), QStringLiteral("Grüß X"));
    EXPECT_EQ(m_model.DecodeLine(bytes, false), QStringLiteral("GrÃ¼ÃŸ X"));
    m_model.Reset("/base", TCodingChoice::Automatic());
    EXPECT_TRUE(m_model.ShowsAsUtf8(bytes));
    // FC and DF do not form valid UTF-8, so with the automatic choice this line is not shown as
    // such.
    EXPECT_FALSE(m_model.ShowsAsUtf8("Gr\xFC\xDF"));
    // A search made in a code page shows its lines in it.
    m_model.Reset("/base", TCodingChoice::Of(TTextCoding(TCodingId::ciWindows1251)));
    EXPECT_FALSE(m_model.ShowsAsUtf8("\xCF\xF0"));
    // CF and F0 are П and р in Windows-1251, and the control character 01 is shown as a space.
    EXPECT_EQ(m_model.DecodeLine("\xCF\xF0\x01", false), QStringLiteral("Пр "));
}

} // namespace
