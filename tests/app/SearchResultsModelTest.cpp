// The results tree: file rows and their texts, match rows, and stepping from match to match across files.
#include "app/SearchResultsModel.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Builds search results by hand, feeds them to the results model with Reset and then Append, and
// checks the rows it offers. Two helpers make one file's result each, with matches or with a
// problem; the fixture appends three of them below /base. Name and At translate between an index
// and a short text such as "0.1", so the steps can stand in a table. The coding tests hand Reset a
// function that gives each path its coding choice, and check how a line's raw bytes come out as
// text.
TGrepFileResult File(const std::string& path, std::vector<std::int64_t> lines, std::int64_t count = -1)
{
    TGrepFileResult file;
    file.path = path;
    for (const std::int64_t line : lines) {
        file.lines.push_back("line " + std::to_string(line));
        // The last value is the index of the match's text in file.lines, so the text has to be
        // pushed first: for the first line the size is 1 and the index 0.
        file.matches.push_back({line, 1, 4, file.lines.size() - 1});
    }
    // A count of 0 or more stands as given, so a file can report more matches than it holds; the
    // default of -1 counts the lines.
    file.matchCount = count >= 0 ? count : static_cast<std::int64_t>(lines.size());
    return file;
}

TGrepFileResult Problem(const std::string& path, TGrepFileStatus status)
{
    TGrepFileResult file;
    file.path = path;
    file.status = status;
    // The row shows the status text alone and the tooltip this whole reason, so the added word
    // tells the two apart.
    file.reason = std::string(GrepFileStatusText(status)) + ": weil";
    return file;
}

class SearchResultsModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_model.Reset("/base", {});
        std::vector<TGrepFileResult> files;
        files.push_back(File("/base/a.pas", {3, 7}));
        files.push_back(Problem("/base/gone.pas", TGrepFileStatus::gfsUnreadable));
        // One match is held but 12,345 are reported, which gives the totals below: 2 + 12,345 =
        // 12,347 matches, but 2 + 1 = 3 shown.
        files.push_back(File("/base/sub/b.pas", {1}, 12'345));
        m_model.Append(std::move(files));
    }

    // "row" for a file row, "row.match" for a match row, "-" for none.
    static std::string Name(const QModelIndex& index)
    {
        if (!index.isValid()) {
            return "-";
        }
        return index.parent().isValid() ? std::to_string(index.parent().row()) + "." + std::to_string(index.row())
                                        : std::to_string(index.row());
    }

    // The reverse of Name: "2.0" takes row 2 at the top level and then row 0 below it, while "2"
    // stops at the file row.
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
    EXPECT_EQ(m_model.rowCount(m_model.index(0, 0)), 2);
    EXPECT_EQ(m_model.rowCount(m_model.index(1, 0)), 0);
    EXPECT_EQ(At("0.1").data().toString(), QStringLiteral("7: line 7"));
    EXPECT_EQ(At("0.1").data(TSearchResultsModel::kLineRole).toInt(), 7);
    EXPECT_EQ(At("0.1").parent(), m_model.index(0, 0));
    EXPECT_EQ(m_model.MatchCount(), 12'347);
    EXPECT_EQ(m_model.MatchedFileCount(), 2);
    EXPECT_EQ(m_model.ShownMatchCount(), 3);
}

TEST_F(SearchResultsModel, StepsGoFromMatchToMatchOverFilesWithout)
{
    // A file row counts as the place just before its first match: from "0" forward leads to 0.0,
    // from "2" back to 0.1. Row 1 has no matches and is stepped over. With no start, "-", a step
    // enters at the first or the last match; past either end the result is "-" and does not wrap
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

TEST(SearchResultsModelCoding, LinesAreShownInTheCodingTheirFileOpensIn)
{
    using enum TCodingId;
    // Four bytes for two letters, then a tab. As UTF-8 they read "üß", in Windows-1252 each byte
    // is a character of its own, "Ã¼ÃŸ"; the tab is shown as a space either way.
    const std::string utf8 = "Gr\xC3\xBC\xC3\x9F\tX";
    const struct {
        const char* name;
        const char* path;
        std::optional<TCodingChoice> choice; // none: the default, Windows-1252
        std::string line;
        TTextCoding shown;
        QString text;
    } cases[] = {
        {"UTF-8 chosen", "/base/u.pas", TCodingChoice::Of(kUtf8Coding), utf8, kUtf8Coding, QStringLiteral("1: Grüß X")},
        {"the default", "/base/w.pas", std::nullopt, utf8, kDefaultCoding, QStringLiteral("1: GrÃ¼ÃŸ X")},
        {"remembered as Windows-1251", "/base/r.pas", TCodingChoice::Of(TTextCoding(ciWindows1251)), "\xCF\xF0\x01",
         TTextCoding(ciWindows1251), QStringLiteral("1: Пр ")},
        // The file is not on disk: Automatisch goes by the lines the result holds.
        {"Automatisch, UTF-8 lines", "/base/a.pas", TCodingChoice::Automatic(), utf8, kUtf8Coding, QStringLiteral("1: Grüß X")},
        {"Automatisch, 8-bit lines", "/base/b.pas", TCodingChoice::Automatic(), "Gr\xFC\xDF", kDefaultCoding,
         QStringLiteral("1: Grüß")},
        // Its lines were split on single bytes: shown as the search read them.
        {"UTF-16", "/base/wide.pas", TCodingChoice::Of(TTextCoding(ciUtf16Le)), "ab", kDefaultCoding, QStringLiteral("1: ab")},
    };
    std::map<std::string, TCodingChoice> choices;
    std::vector<std::string> asked;
    std::vector<TGrepFileResult> files;
    for (const auto& c : cases) {
        // A case without a choice gets no map entry, so the function below answers with a
        // default-constructed choice for it.
        if (c.choice) {
            choices[c.path] = *c.choice;
        }
        TGrepFileResult file;
        file.path = c.path;
        file.lines.push_back(c.line);
        file.matches.push_back({1, 1, 1, 0});
        file.matchCount = 1;
        files.push_back(std::move(file));
    }
    TSearchResultsModel model;
    // The function is still called after Reset returns and holds choices and asked by reference,
    // so both are declared before the model and outlive it.
    model.Reset("/base", [&](const std::string& path) {
        asked.push_back(path);
        const auto own = choices.find(path);
        return own != choices.end() ? own->second : TCodingChoice();
    });
    model.Append(std::move(files));
    for (int row = 0; row < model.rowCount(); ++row) {
        // Rows keep the order of Append, one for each case, so the row number is also the index
        // into cases.
        const auto& c = cases[row];
        SCOPED_TRACE(c.name);
        const QModelIndex match = model.index(0, 0, model.index(row, 0));
        EXPECT_EQ(model.CodingOf(match), c.shown);
        EXPECT_EQ(match.data().toString(), c.text);
    }
    // Each file's choice is asked for once, however often its rows are shown.
    model.index(0, 0, model.index(0, 0)).data();
    // Six files were asked about thirteen times, six times for the coding and seven for the text,
    // and still the function ran six times.
    EXPECT_EQ(asked.size(), std::size(cases));
}

TEST(SearchResultsModelCoding, AFarMatchShowsWholeCharactersBeforeIt)
{
    // GBK pairs from the start; the list shows the match with 30 bytes before it,
    // which here cut a pair.
    std::string pairs;
    for (int i = 0; i < 60; ++i) {
        pairs += "\xD6\xD0";
    }
    const std::string line = pairs + "=Target" + pairs;
    TGrepFileResult file;
    file.path = "/base/zh.pas";
    file.lines.push_back(line);
    // Sixty pairs are 120 bytes and "=" is one more, so "Target" starts at offset 121, which is
    // column 122 counted from 1, and is 6 bytes long.
    file.matches.push_back({4, 122, 6, 0});
    file.matchCount = 1;
    TSearchResultsModel model;
    model.Reset("/base", [](const std::string&) { return TCodingChoice::Of(TTextCoding(TCodingId::ciGbk)); });
    std::vector<TGrepFileResult> files;
    files.push_back(std::move(file));
    model.Append(std::move(files));
    const QModelIndex match = model.index(0, 0, model.index(0, 0));
    const QString text = match.data().toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("4: …中")));
    // Half a pair would decode to the replacement character, at either end of the shown part.
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
    const TDecodedSlice* shown = model.ShownLine(match);
    ASSERT_NE(shown, nullptr);
    // 30 bytes before offset 121 is 91, the second byte of a pair, as pairs start at even offsets
    // here; the start moves back one byte to 90.
    EXPECT_EQ(shown->From, 90u);
}

} // namespace
