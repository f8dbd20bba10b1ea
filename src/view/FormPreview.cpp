// The picture face of a form document: loading, zoom, the hidden-controls toggle, clicks on controls and tabs.
#include "view/FormPreview.h"

#include "platform/Exceptions.h"
#include "view/FormPainter.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Room around the picture, in screen pixels.
constexpr int kMargin = 8;
// Icon names hang below the form's lowest edge.
constexpr double kLabelRoom = 14;

// The canvas holds no form state: painting and left clicks go to the preview, which owns the
// layout, zoom and selection. Both work in canvas coordinates, which move with the scrolled
// picture, so no scroll offset has to be added anywhere.
class TFormCanvas : public QWidget {
public:
    explicit TFormCanvas(TFormPreview* preview) : QWidget(preview), m_preview(preview)
    {
        setObjectName(QStringLiteral("FormCanvas"));
        // Qt does not erase the background for an opaque widget, so paintEvent must fill the
        // exposed area itself before anything else is drawn.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::ClickFocus);
        // The context menu is built from the canvas's own actions, so an action added to it in the
        // preview's constructor appears there without further code.
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        m_preview->PaintCanvas(painter);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        m_preview->ClickAt(event->position().toPoint());
        event->accept();
    }

private:
    TFormPreview* m_preview;
};

// Puts the value in place of the property of that name, or adds it.
void SetProperty(TFormObject& object, std::string_view name, TFormValue value)
{
    for (TFormProperty& property : object.properties) {
        if (SameText(property.name, name)) {
            property.value = std::move(value);
            return;
        }
    }
    object.properties.push_back({std::string(name), std::move(value)});
}

} // namespace

TFormPreview::TFormPreview(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("FormPreview"));
    setBackgroundRole(QPalette::Dark);
    // The canvas keeps the size UpdateCanvasSize gives it, and the scroll bars follow from that. A
    // resizable widget would be stretched to the viewport instead.
    setWidgetResizable(false);
    m_canvas = new TFormCanvas(this);
    setWidget(m_canvas);
    m_showHidden = new QAction(QStringLiteral("&Unsichtbare Steuerelemente zeigen"), m_canvas);
    m_showHidden->setStatusTip(QStringLiteral("Zeigt Steuerelemente mit Visible = False gestrichelt"));
    m_showHidden->setCheckable(true);
    m_showHidden->setChecked(true);
    // Toggling needs only a repaint, as hidden controls stay in the layout and are filtered by the
    // painter and by Drawn.
    connect(m_showHidden, &QAction::toggled, m_canvas, qOverload<>(&QWidget::update));
    m_canvas->addAction(m_showHidden);
    UpdateCanvasSize();
}

void TFormPreview::LoadForm(const std::string& fileName)
{
    // The selection is an index into the layout, so it must go together with the old layout.
    m_selected = -1;
    m_message.clear();
    m_layout = {};
    // Either failure leaves an empty form and a message; control then runs on to Relayout as for a
    // file without a form, so the canvas is resized and repainted in every case.
    try {
        m_form = LoadFormFile(fileName);
    } catch (const Exception& error) {
        m_form = {};
        m_message = QStringLiteral("Das Formular lässt sich nicht darstellen: ") + QString::fromUtf8(error.Message());
    } catch (const std::bad_alloc&) {
        m_form = {};
        m_message = QStringLiteral("Das Formular lässt sich nicht darstellen: zu wenig Speicher");
    }
    if (m_message.isEmpty() && m_form.tree.Empty()) {
        m_message = QStringLiteral("Die Datei enthält kein Formular.");
        if (!m_form.tree.messages.empty()) {
            m_message += u' ' + QString::fromUtf8(m_form.tree.messages.front());
        }
    }
    Relayout();
}

// Rebuilds the layout from the form model. References into the old controls or tabs are invalid
// after this call.
void TFormPreview::Relayout()
{
    m_layout = m_form.tree.Empty() ? TFormLayout() : LayOutForm(m_form);
    UpdateCanvasSize();
    m_canvas->update();
}

void TFormPreview::UpdateCanvasSize()
{
    // Without controls the canvas fills the viewport, but is at least 200 by 60 pixels so that the
    // message has room.
    if (m_layout.controls.empty()) {
        m_canvas->resize(std::max(viewport()->width(), 200), std::max(viewport()->height(), 60));
        return;
    }
    // The label room scales with the zoom, the margin does not. A page of 300 by 200 at zoom 1.5
    // gives 450 + 16 = 466 by 214 * 1.5 + 16 = 337 pixels.
    const TFormRect& page = m_layout.controls.front().bounds;
    m_canvas->resize(static_cast<int>(std::ceil(page.w * m_zoom)) + 2 * kMargin,
                     static_cast<int>(std::ceil((page.h + kLabelRoom) * m_zoom)) + 2 * kMargin);
}

void TFormPreview::SetZoom(double zoom)
{
    // Clamping comes before the comparison, so asking for 10 when the zoom is already 8 changes
    // nothing.
    zoom = std::clamp(zoom, 0.25, 8.0);
    if (zoom == m_zoom) {
        return;
    }
    m_zoom = zoom;
    UpdateCanvasSize();
    m_canvas->update();
}

bool TFormPreview::ShowHidden() const { return m_showHidden->isChecked(); }

void TFormPreview::SetShowHidden(bool show) { m_showHidden->setChecked(show); }

void TFormPreview::SelectControl(int control)
{
    // An index outside the layout counts as no selection. The sign is tested first because a
    // negative value would turn into a huge one in the cast.
    control = control >= 0 && static_cast<std::size_t>(control) < m_layout.controls.size() ? control : -1;
    if (control == m_selected) {
        return;
    }
    m_selected = control;
    m_canvas->update();
    if (control >= 0) {
        const QRectF r(m_layout.controls[static_cast<std::size_t>(control)].bounds.x,
                       m_layout.controls[static_cast<std::size_t>(control)].bounds.y,
                       m_layout.controls[static_cast<std::size_t>(control)].bounds.w,
                       m_layout.controls[static_cast<std::size_t>(control)].bounds.h);
        const QPointF centre = r.center() * m_zoom + QPointF(kMargin, kMargin);
        // The margins ask for the whole control around its centre, but at most 200 pixels plus the
        // margin each way. A control 100 wide at zoom 2 asks for 108 pixels on either side, one
        // 1000 wide for 208.
        ensureVisible(static_cast<int>(centre.x()), static_cast<int>(centre.y()),
                      static_cast<int>(std::min(r.width() * m_zoom / 2, 200.0)) + kMargin,
                      static_cast<int>(std::min(r.height() * m_zoom / 2, 200.0)) + kMargin);
    }
}

void TFormPreview::SelectObjectAtLine(int line)
{
    // A negative result skips the search below and so clears the selection. No ControlClicked is
    // emitted on this path; that happens only in ClickAt.
    const int object = m_form.tree.ObjectAtLine(line);
    int control = -1;
    // The object itself when it is laid out, else the nearest of its owners that is (a menu item selects its menu).
    for (int o = object; o >= 0 && control < 0; o = m_form.tree.objects[static_cast<std::size_t>(o)].parent) {
        for (std::size_t i = 0; i < m_layout.controls.size(); ++i) {
            if (m_layout.controls[i].object == o) {
                control = static_cast<int>(i);
                break;
            }
        }
    }
    SelectControl(control);
}

QString TFormPreview::SelectionText() const { return DescribeControl(m_form.tree, m_layout, m_selected); }

// Inverse of the painter's transform: canvas point (108, 58) at zoom 2 is (50, 25) in the layout.
QPointF TFormPreview::ToLayout(QPoint point) const { return (QPointF(point) - QPointF(kMargin, kMargin)) / m_zoom; }

// Gives the control's centre in canvas pixels, the coordinates ClickAt takes. An invalid index, -1
// included, throws std::out_of_range.
QPoint TFormPreview::ControlPoint(int control) const
{
    const TFormRect& r = m_layout.controls.at(static_cast<std::size_t>(control)).bounds;
    return (QPointF(r.x + r.w / 2, r.y + r.h / 2) * m_zoom + QPointF(kMargin, kMargin)).toPoint();
}

QPoint TFormPreview::TabPoint(int tab) const
{
    const TFormRect& r = m_layout.tabs.at(static_cast<std::size_t>(tab)).rect;
    return (QPointF(r.x + r.w / 2, r.y + r.h / 2) * m_zoom + QPointF(kMargin, kMargin)).toPoint();
}

// Walks up the parents, since one undrawn owner hides all it holds. A control with shown unset is
// never drawn; one with visible unset depends on the toggle.
bool TFormPreview::Drawn(int control) const
{
    for (int c = control; c >= 0; c = m_layout.controls[static_cast<std::size_t>(c)].parent) {
        const TLaidOutControl& laid = m_layout.controls[static_cast<std::size_t>(c)];
        if (!laid.shown || (!laid.visible && !ShowHidden())) {
            return false;
        }
    }
    return true;
}

int TFormPreview::ControlAt(QPointF point) const
{
    // Right and bottom edges are excluded, so a point on the border of two adjoining controls
    // belongs to one of them only.
    const auto contains = [point](const TFormRect& r) {
        return point.x() >= r.x && point.x() < r.Right() && point.y() >= r.y && point.y() < r.Bottom();
    };
    // Non-visual controls are tried first and without the owners' bounds test, so they win over
    // whatever lies beneath them.
    for (std::size_t i = m_layout.controls.size(); i-- > 0;) {
        const TLaidOutControl& c = m_layout.controls[i];
        if (c.kind == TControlKind::ckNonVisual && contains(c.bounds) && Drawn(static_cast<int>(i))) {
            return static_cast<int>(i);
        }
    }
    // Later controls lie on top; a control shows only within its owners, as it is clipped.
    for (std::size_t i = m_layout.controls.size(); i-- > 0;) {
        bool inside = true;
        for (int c = static_cast<int>(i); c >= 0 && inside; c = m_layout.controls[static_cast<std::size_t>(c)].parent) {
            inside = contains(m_layout.controls[static_cast<std::size_t>(c)].bounds);
        }
        if (inside && m_layout.controls[i].kind != TControlKind::ckNonVisual && Drawn(static_cast<int>(i))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Switches the page by changing properties of the form in memory and laying it out again. The tab
// must be an element of m_layout.tabs, not a copy, because it is found by address below; Relayout
// then invalidates it.
void TFormPreview::ActivatePage(const TFormTab& tab)
{
    const TLaidOutControl& owner = m_layout.controls[static_cast<std::size_t>(tab.control)];
    TFormObject& object = m_form.tree.objects[static_cast<std::size_t>(owner.object)];
    std::int64_t index = 0;
    // Counts the earlier tabs of the same control. If the tabs belong to controls 4, 7, 7, 7 and
    // the last is clicked, the index is 2.
    for (const TFormTab& other : m_layout.tabs) {
        if (&other == &tab) {
            break;
        }
        index += other.control == tab.control ? 1 : 0;
    }
    TFormValue tabIndex;
    tabIndex.kind = TFormValueKind::vkInteger;
    tabIndex.integer = index;
    tabIndex.number = static_cast<double>(index);
    tabIndex.text = std::to_string(index);
    SetProperty(object, "TabIndex", tabIndex);
    // ActivePage wins over TabIndex; a page without a name is reached by its index alone.
    TFormValue activePage;
    if (tab.page >= 0) {
        activePage.text = m_form.tree.objects[static_cast<std::size_t>(m_layout.controls[static_cast<std::size_t>(tab.page)].object)].name;
    }
    // Written even when the tab has no page, as a name left from the page before would otherwise
    // override the new index.
    SetProperty(object, "ActivePage", activePage);
    Relayout();
}

// Tabs are tested before controls, because a point on a tab can also lie within the control that
// owns it.
void TFormPreview::ClickAt(QPoint point)
{
    const QPointF at = ToLayout(point);
    for (const TFormTab& tab : m_layout.tabs) {
        const TFormRect& r = tab.rect;
        if (at.x() >= r.x && at.x() < r.Right() && at.y() >= r.y && at.y() < r.Bottom() && Drawn(tab.control)) {
            // Must be read before ActivatePage, which replaces the tabs this reference points
            // into. The index is then used with the new layout, so it relies on the controls
            // keeping their order.
            const int page = tab.page >= 0 ? tab.page : tab.control;
            if (!tab.active) {
                ActivatePage(tab);
            }
            // Makes SelectControl see a change even if the page was already selected, so that it
            // scrolls there again.
            m_selected = -1;
            SelectControl(page);
            const TFormObject& object = m_form.tree.objects[static_cast<std::size_t>(m_layout.controls[static_cast<std::size_t>(page)].object)];
            emit ControlClicked(object.line, SelectionText());
            return;
        }
    }
    // A click on nothing gives -1, which clears the selection without a signal.
    const int control = ControlAt(at);
    SelectControl(control);
    if (control >= 0) {
        const TFormObject& object = m_form.tree.objects[static_cast<std::size_t>(m_layout.controls[static_cast<std::size_t>(control)].object)];
        emit ControlClicked(object.line, SelectionText());
    }
}

void TFormPreview::PaintCanvas(QPainter& painter) const
{
    if (m_layout.controls.empty()) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(m_canvas->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         m_message);
        return;
    }
    // Translating before scaling keeps the margin at 8 screen pixels; the other way round it would
    // be 16 at zoom 2, and clicks mapped by ToLayout would miss what is drawn.
    painter.translate(kMargin, kMargin);
    painter.scale(m_zoom, m_zoom);
    TFormPaintOptions options;
    options.showHidden = ShowHidden();
    options.selected = m_selected;
    PaintFormLayout(painter, *style(), m_form.tree, m_layout, options);
}
