// Paints a match row of the search results: its line number and its line, highlighted, the match marked.
#pragma once

#include "view/ViewStyle.h"

#include <QStyledItemDelegate>

#include <memory>

class TDfmHighlighter;
class TPasHighlighter;

// File rows are painted as plain items. A match row draws its line through the
// same runs of one look the document view uses (LineRuns), with the highlighter a
// document window would bind for that file, scanned from the default start state:
// the line is seen alone, so a line inside a multi-line comment shows as code.
// Lines are cut to what fits; a match far to the right is shown with the text
// just before it, unhighlighted when it lies too far in to scan.
class TSearchResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TSearchResultDelegate(QObject* parent = nullptr);
    ~TSearchResultDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TViewStyle m_style;
    std::unique_ptr<TPasHighlighter> m_pas;
    std::unique_ptr<TDfmHighlighter> m_dfm;
};
