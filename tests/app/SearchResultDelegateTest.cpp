// A match row's line is coloured from the state it starts in within its file, as the document window colours it.
#include "app/SearchResultDelegate.h"

#include "app/SearchResultsModel.h"
#include "coding/CodingConverter.h"
#include "coding/DecodedSlice.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentStyle.h"
#include "highlight/PasHighlighter.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Checks how a match row of the search results is cut into coloured pieces and how it is painted.
// The first test gives the delegate lines with and without a starting state and compares the
// colour of the pieces with the comment colour of the highlighters. The second sends lines in
// several codings through the results model, joins the pieces again, and then paints the row. For
// that a small paint device and its engine take the place of a screen and keep the drawn text,
// which must equal the decoded line.
TColor CommentColour()
{
    TPasHighlighter pas;
    StyleAsDocument(pas);
    TDfmHighlighter dfm;
    StyleAsDocument(dfm);
    // One colour for both, so a row's look says "comment" whichever highlighter drew it.
    EXPECT_EQ(pas.DefaultAttribute(daComment)->Foreground(), dfm.DefaultAttribute(daComment)->Foreground());
    return pas.DefaultAttribute(daComment)->Foreground();
}

TEST(SearchResultDelegate, ALineIsColouredFromTheStateItStartsInWithinItsFile)
{
    const TColor comment = CommentColour();
    // The two flags differ in scope: allComment speaks of the whole line, matchComment of the
    // marked piece. "} Target := 1;" starts inside a comment, but its first character closes it,
    // so both are false.
    const struct {
        const char* name;
        const char* path;
        std::string line;
        std::optional<std::int32_t> state; // none: the search kept no states
        bool allComment;
        bool matchComment;
    } cases[] = {
        {"inside a brace comment", "/base/a.pas", "  Target := 1;", static_cast<std::int32_t>(TPasRangeState::rsBraceComment),
         true, true},
        {"inside a (* comment", "/base/a.pas", "  Target := 1;", static_cast<std::int32_t>(TPasRangeState::rsParenComment),
         true, true},
        {"after the comment closes", "/base/a.pas", "} Target := 1;",
         static_cast<std::int32_t>(TPasRangeState::rsBraceComment), false, false},
        {"code", "/base/a.pas", "  Target := 1;", static_cast<std::int32_t>(TPasRangeState::rsNormal), false, false},
        {"no state kept: the line alone", "/base/a.pas", "  Target := 1;", std::nullopt, false, false},
        {"a form's binary data", "/base/b.dfm", "    0A0B Target", static_cast<std::int32_t>(TDfmRangeState::rsComment),
         true, true},
    };
    const TSearchResultDelegate delegate;
    TCodingConverter converter(kDefaultCoding);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGrepFileResult file;
        file.path = c.path;
        file.lines.push_back(c.line);
        // Columns count from 1 and find() from 0: in "  Target := 1;" the match is found at 2 and
        // reported as column 3.
        const auto column = static_cast<std::int64_t>(c.line.find("Target")) + 1;
        file.matches.push_back({12, column, 6, 0});
        // An empty lineStates is how a result says that no states were kept; the line is then
        // coloured as if it stood alone.
        if (c.state) {
            file.lineStates.push_back(*c.state);
        }
        const TDecodedSlice shown = DecodeSlice(c.line, 0, c.line.size(), false, converter);
        const std::vector<TMatchRowPiece> pieces = delegate.Pieces(file, file.matches[0], shown);
        ASSERT_FALSE(pieces.empty());
        bool allComment = true;
        std::optional<bool> matchComment;
        std::string text;
        for (const TMatchRowPiece& piece : pieces) {
            // begin and end are byte offsets into the line. Joined in order the pieces must give
            // the line again, so a gap or an overlap between them is noticed. These lines are
            // plain ASCII, so bytes and shown text can be compared directly.
            text += c.line.substr(piece.begin, piece.end - piece.begin);
            EXPECT_EQ(piece.text.toStdString(), c.line.substr(piece.begin, piece.end - piece.begin));
            allComment = allComment && piece.look.foreground == comment;
            // matchComment stays empty until a marked piece turns up, which tells a missing mark
            // from one in the wrong colour.
            if (piece.marked) {
                EXPECT_EQ(c.line.substr(piece.begin, piece.end - piece.begin), "Target");
                matchComment = piece.look.foreground == comment;
            }
        }
        EXPECT_EQ(text, c.line);
        EXPECT_EQ(allComment, c.allComment);
        ASSERT_TRUE(matchComment.has_value());
        EXPECT_EQ(*matchComment, c.matchComment);
    }
}

// Keeps the text a painter draws, and nothing else.
class TTextRecorder final : public QPaintEngine {
public:
    // Claims every feature, so that QPainter hands its work to this engine instead of replacing
    // parts of it by other drawing calls.
    TTextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // QPainter refuses to start on an engine whose begin() returns false, and no text would
    // arrive.
    bool begin(QPaintDevice* /*device*/) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& /*state*/) override {}
    void drawPixmap(const QRectF& /*r*/, const QPixmap& /*pm*/, const QRectF& /*sr*/) override {}
    void drawPolygon(const QPointF* /*points*/, int /*count*/, PolygonDrawMode /*mode*/) override {}
    void drawPath(const QPainterPath& /*path*/) override {}
    // Text is appended in the order it is drawn and its position is dropped, so the row has to be
    // drawn from left to right for the comparison to hold.
    void drawTextItem(const QPointF& /*p*/, const QTextItem& item) override { m_text += item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QString m_text;
};

class TRecordingDevice final : public QPaintDevice {
public:
    // Qt declares this method const but draws through the pointer it returns, which is why the
    // engine is mutable.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QString Text() const { return m_engine.m_text; }

protected:
    // Qt takes size, resolution and depth from here before it lays out text. The width equals that
    // of the row painted below and leaves ample room for the short lines.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 3000;
        case PdmHeight:
            return 40;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this value multiplied by a fixed factor, so a ratio of 1 is the factor
            // itself.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    mutable TTextRecorder m_engine;
};

// Runs of the highlighter and the match's ends next to characters of several bytes (Pascal
// scans bytes, so its runs may end inside one): the row paints its decoded line whole.
TEST(SearchResultDelegate, ARowPaintsItsLineDecodedInItsFilesCodingWithoutReplacements)
{
    using enum TCodingId;
    const struct {
        const char* name;
        TTextCoding coding;
        std::string line;
        std::string match;   // found in line's bytes as the search reports it
        std::string marked;  // UTF-8 of what the mark covers
    } cases[] = {
        {"utf-8, a string and a comment around the match", kUtf8Coding,
         "s:='\xC3\xBC\xE4\xB8\xAD';{\xC3\xA4}\xE4\xB8\xADTarget\xE4\xB8\xAD // \xE6\x96\x87", "Target", "Target"},
        {"utf-8 identifier of several bytes", kUtf8Coding, "\xC3\xA4x\xC3\xB6Target\xC3\xBC := 1;", "Target", "Target"},
        {"gbk", TTextCoding(ciGbk), "x := '\xD6\xD0'; // \xD6\xD0Target\xB9\xFA", "Target", "Target"},
        // The lead byte is a symbol to the highlighter, its trail "A" begins an identifier: a
        // run ends inside the character.
        {"gbk, a run ending inside a character", TTextCoding(ciGbk), "x := \x81\x41" "bc + Target;", "Target", "Target"},
        // The default coding searched the bytes: "A" here is the second byte of a GBK pair,
        // and the mark covers the character.
        {"gbk, a match inside a character", TTextCoding(ciGbk), "{ \x81\x41 }", "A", "\xE4\xB8\x84"},
        {"windows-1251", TTextCoding(ciWindows1251), "s := '\xCF\xF0'; {\xE8}Target", "Target", "Target"},
    };
    TSearchResultDelegate delegate;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCodingConverter converter(c.coding);
        const QString decoded = TSearchResultsModel::ShownText(converter.ToUtf8(c.line));
        // Makes sure the sample is valid in its coding; otherwise both sides of the later
        // comparison could contain the same replacement character.
        ASSERT_FALSE(decoded.contains(QChar(0xFFFD)));

        TGrepFileResult file;
        file.path = "/base/a.pas";
        file.lines.push_back(c.line);
        // Column and length count bytes of the undecoded line. In "{ \x81\x41 }" the "A" is found
        // at 3, giving column 4 and length 1, although the character it belongs to starts one byte
        // earlier.
        file.matches.push_back({3, static_cast<std::int64_t>(c.line.find(c.match)) + 1,
                                static_cast<std::int64_t>(c.match.size()), 0});
        file.matchCount = 1;
        std::vector<TGrepFileResult> files;
        files.push_back(std::move(file));
        TSearchResultsModel model;
        model.Reset("/base", [&](const std::string&) { return TCodingChoice::Of(c.coding); });
        model.Append(std::move(files));
        // Matches are children of their file's row, so this is the first match of the first file.
        const QModelIndex index = model.index(0, 0, model.index(0, 0));

        const std::vector<TMatchRowPiece> pieces =
            delegate.Pieces(*model.FileAt(index), *model.MatchAt(index), *model.ShownLine(index));
        QString text;
        QString marked;
        for (const TMatchRowPiece& piece : pieces) {
            text += piece.text;
            marked += piece.marked ? piece.text : QString();
        }
        EXPECT_EQ(text, decoded);
        // For the match inside a character the mark must grow from the one byte found to the whole
        // character.
        EXPECT_EQ(marked, QString::fromStdString(c.marked));
        EXPECT_GE(pieces.size(), 3u) << "the match cuts the line";

        TRecordingDevice device;
        QPainter painter(&device);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 3000, 20);
        delegate.paint(&painter, option, index);
        painter.end();
        // The leading 3 is the line number from the match, which the row paints in front of the
        // text. A character split between two runs would appear here as a replacement character.
        EXPECT_EQ(device.Text(), QStringLiteral("3") + decoded);
    }
}

} // namespace
