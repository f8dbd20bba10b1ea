// Paints a match row of the search results: its line number and its line, highlighted, the match marked.
#pragma once

#include "grep/FileGrep.h"
#include "render/ViewColors.h"
#include "view/ViewStyle.h"

#include <QString>
#include <QStyledItemDelegate>

#include <cstddef>
#include <memory>
#include <vector>

class TDfmHighlighter;
class TPasHighlighter;
struct TDecodedSlice;

// A stretch of a match row's line as drawn: bytes [begin, end) of the line in one look,
// both at character starts, marked when it lies within the match; `text` is what it
// shows, cut out of the shown line's decoding.
struct TMatchRowPiece {
    std::size_t begin;
    std::size_t end;
    TTokenLook look;
    bool marked;
    QString text;
};

// File rows are painted as plain items. A match row draws its line through the
// same runs of one look the document view uses (LineRuns), with the highlighter a
// document window would bind for that file, from the state the line starts in
// there (TGrepFileResult::lineStates; the default state when the search kept none,
// so the line is seen alone). Lines are cut to what fits; a match far to the right
// is shown with the text just before it, unhighlighted when it lies too far in to scan.
// The text drawn is the model's shown line (TSearchResultsModel::ShownLine), decoded
// once: a run or the match that ends inside a character leaves that character whole
// to the piece it begins in, and the match is widened to the characters it touches.
class TSearchResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TSearchResultDelegate(QObject* parent = nullptr);
    ~TSearchResultDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The pieces a match row draws of the shown part of its line, in order, cut at the
    // match's ends as well; the first begins past 0 when the start of the line is left out.
    std::vector<TMatchRowPiece> Pieces(const TGrepFileResult& file, const TGrepMatch& match,
                                       const TDecodedSlice& shown) const;

private:
    TViewStyle m_style;
    std::unique_ptr<TPasHighlighter> m_pas;
    std::unique_ptr<TDfmHighlighter> m_dfm;
};
