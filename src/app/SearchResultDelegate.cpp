// Paints a match row of the search results through the view's runs of one look.
#include "app/SearchResultDelegate.h"

#include "app/SearchResultsModel.h"
#include "coding/DecodedSlice.h"
#include "documents/DocumentKind.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentStyle.h"
#include "highlight/PasHighlighter.h"
#include "render/LineRuns.h"
#include "shell/NativePath.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Lines are scanned from their start; further in than this the cut is drawn plain.
constexpr std::size_t kMaxScanFrom = 4096;
// The match's mark: the colour of a highlighter pen, as $00BBGGRR.
constexpr TColor kMatchMark = 0x0080F0FF;
constexpr int kPadding = 3;

} // namespace

// One highlighter of each kind serves all match rows, so Pieces has to set its range state anew
// before every scan.
TSearchResultDelegate::TSearchResultDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_pas(std::make_unique<TPasHighlighter>()), m_dfm(std::make_unique<TDfmHighlighter>())
{
    m_style.SetPointSize(9);
    StyleAsDocument(*m_pas);
    StyleAsDocument(*m_dfm);
}

// Defined here because the header only declares the highlighter classes, and unique_ptr needs the
// complete types to delete them.
TSearchResultDelegate::~TSearchResultDelegate() = default;

QSize TSearchResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The two extra pixels leave room for the match's mark, which paint insets by one pixel at the
    // top and the bottom.
    size.setHeight(std::max(size.height(), QFontMetrics(m_style.Font()).height() + 2));
    return size;
}

void TSearchResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const TSearchResultsModel*>(index.model());
    const TGrepMatch* match = model != nullptr ? model->MatchAt(index) : nullptr;
    if (match == nullptr) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const TGrepFileResult& file = *model->FileAt(index);

    QStyleOptionViewItem panel(option);
    initStyleOption(&panel, index);
    panel.text.clear();
    // Taken after the row's text, which asks the model for it too.
    const TDecodedSlice& shown = *model->ShownLine(index);
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

    painter->save();
    painter->setClipRect(option.rect);
    const QPalette& palette = option.palette;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor plainPen = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    const QFont& base = m_style.Font();
    const QFontMetrics metrics(base);
    const int baseline = option.rect.top() + (option.rect.height() - metrics.height()) / 2 + metrics.ascent();
    int x = option.rect.left() + kPadding;

    // The line number, right-aligned in room for six digits, as the gutter shows it.
    const QString number = QString::number(match->line);
    const int numberWidth = metrics.horizontalAdvance(QStringLiteral("000000"));
    painter->setFont(base);
    painter->setPen(selected ? plainPen : palette.color(QPalette::PlaceholderText));
    painter->drawText(x + numberWidth - metrics.horizontalAdvance(number), baseline, number);
    x += numberWidth + metrics.horizontalAdvance(QStringLiteral("  "));

    const std::vector<TMatchRowPiece> pieces = Pieces(file, *match, shown);
    if (shown.From > 0) {
        painter->drawText(x, baseline, QStringLiteral("…"));
        x += metrics.horizontalAdvance(QStringLiteral("…"));
    }

    const int right = option.rect.right();
    for (const TMatchRowPiece& piece : pieces) {
        if (x > right) {
            break;
        }
        const QString& text = piece.text;
        QFont font = base;
        font.setBold(piece.look.style.Contains(TFontStyle::fsBold));
        font.setItalic(piece.look.style.Contains(TFontStyle::fsItalic));
        const QFontMetrics pieceMetrics(font);
        const int width = pieceMetrics.horizontalAdvance(text);
        if (piece.marked) {
            painter->fillRect(QRect(x, option.rect.top() + 1, width, option.rect.height() - 2),
                              ToQColor(kMatchMark, palette));
        }
        painter->setFont(font);
        painter->setPen(selected && !piece.marked ? plainPen : ToQColor(piece.look.foreground, palette));
        painter->drawText(x, baseline, text);
        x += width;
    }
    painter->restore();
}

std::vector<TMatchRowPiece> TSearchResultDelegate::Pieces(const TGrepFileResult& file, const TGrepMatch& match,
                                                         const TDecodedSlice& shown) const
{
    const std::string_view line = file.lines[match.text];
    const std::size_t from = shown.From;
    const std::size_t to = shown.To;
    // The match widened to the characters it touches: a match that begins or ends inside
    // a character (the search ran in another coding) marks it whole.
    const auto column = static_cast<std::size_t>(std::max<std::int64_t>(match.column - 1, 0));
    const std::size_t matchBegin = shown.CharStartAtOrBefore(column);
    const std::size_t matchEnd = shown.CharStartAtOrAfter(column + static_cast<std::size_t>(std::max<std::int64_t>(match.length, 0)));

    // The runs of one look over [from, to), cut again at the match's ends; every cut is
    // moved forward to a character start, so a character cut by a run stays whole.
    std::vector<TMatchRowPiece> pieces;
    TCustomHighlighter* h = nullptr;
    if (from <= kMaxScanFrom) {
        h = DocumentKindOf(file.path) == TDocumentKind::dkFormFile ? static_cast<TCustomHighlighter*>(m_dfm.get())
                                                                    : static_cast<TCustomHighlighter*>(m_pas.get());
        // The state the line starts in within its file, when the search kept it.
        if (match.text < file.lineStates.size()) {
            h->SetRangeState(file.lineStates[match.text]);
        } else {
            h->ResetRangeState();
        }
    }
    const TLineLooks looks(h, kDocumentColor, false, kDocumentFontColor);
    const std::string_view scanned = h != nullptr ? line.substr(0, to) : line.substr(from, to - from);
    const std::size_t offset = h != nullptr ? 0 : from;
    const std::string& utf8 = shown.Decoded.Utf8;
    LineRuns(h, scanned, 0, looks, [&](std::size_t begin, std::size_t end, const TTokenLook& look) {
        begin = shown.CharStartAtOrAfter(std::max(begin + offset, from));
        end = shown.CharStartAtOrAfter(std::min(end + offset, to));
        const auto add = [&](std::size_t pieceEnd) {
            const bool marked = begin >= matchBegin && pieceEnd <= matchEnd && matchEnd > matchBegin;
            const std::size_t first = shown.Utf8At(begin);
            const std::size_t last = shown.Utf8At(pieceEnd);
            pieces.push_back({begin, pieceEnd, look, marked,
                              TSearchResultsModel::ShownText(std::string_view(utf8).substr(first, last - first))});
            begin = pieceEnd;
        };
        for (const std::size_t cut : {matchBegin, matchEnd}) {
            if (begin < cut && cut < end) {
                add(cut);
            }
        }
        if (begin < end) {
            add(end);
        }
    }, to);
    return pieces;
}
