// The picture face of a form document: the laid-out form drawn with the desktop's style, zoomable and scrollable.
#pragma once

#include "forms/FormFile.h"
#include "forms/FormLayout.h"

#include <QScrollArea>

#include <string>

class QAction;
class QPainter;

// Reads the form file itself (the text face shows its text); clicking a control selects it and a
// tab shows its page. The caret of the text face selects through SelectObjectAtLine.
class TFormPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit TFormPreview(QWidget* parent = nullptr);

    TFormPreview(const TFormPreview&) = delete;
    TFormPreview& operator=(const TFormPreview&) = delete;

    // Reads and lays out the file. A file that cannot be read or converted shows its message
    // instead of a picture; the selection is dropped either way.
    void LoadForm(const std::string& fileName);
    // Why there is no picture (a German sentence), or empty.
    const QString& Message() const { return m_message; }
    const TFormFile& Form() const { return m_form; }
    const TFormLayout& Layout() const { return m_layout; }

    // 1 shows the form at its design size.
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    // Controls with Visible = False are drawn dashed, or hidden with what they hold.
    bool ShowHidden() const;
    void SetShowHidden(bool show);

    // Index in Layout().controls, or -1.
    int SelectedControl() const { return m_selected; }
    // Selects without telling ControlClicked; -1 clears.
    void SelectControl(int control);
    // Selects the innermost control whose object text holds the 1-based line; clears when none does.
    void SelectObjectAtLine(int line);
    // "Klasse Name (L, T, B×H)" of the selected control, or empty.
    QString SelectionText() const;
    // Where a control's centre (or a tab's, for a page) shows on the picture widget, for clicks.
    QPoint ControlPoint(int control) const;
    QPoint TabPoint(int tab) const;
    // The widget that draws the picture; it takes the clicks.
    QWidget* Canvas() const { return m_canvas; }

    // Used by the picture widget.
    void PaintCanvas(QPainter& painter) const;
    void ClickAt(QPoint point);

signals:
    // The reader clicked a control: its object's header line (0 when unknown) and what the status bar shows.
    void ControlClicked(int line, const QString& description);

private:
    // The control under the point in layout pixels: icons first, then the innermost drawn control.
    int ControlAt(QPointF point) const;
    // Makes the page the page control shows and lays the form out again.
    void ActivatePage(const TFormTab& tab);
    void Relayout();
    void UpdateCanvasSize();
    QPointF ToLayout(QPoint point) const;
    bool Drawn(int control) const;

    QWidget* m_canvas = nullptr;
    QAction* m_showHidden = nullptr;
    TFormFile m_form;
    TFormLayout m_layout;
    QString m_message;
    double m_zoom = 1;
    int m_selected = -1;
};
