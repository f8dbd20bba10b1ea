// The base class of the document windows: what the tab strip sees of a window.
#pragma once

#include <QMdiSubWindow>
#include <QString>

// A document window as the tab strip sees it: a tab label, a hint and four
// notifications, which the strip connects to when the window is registered with
// it. Qt drops the connections of whichever side goes first.
class TTabedMdiChild : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TTabedMdiChild(QWidget* parent = nullptr);
    // Fires OnChildDestroy first, while the window can still be looked up by address.
    ~TTabedMdiChild() override;

    const QString& TabName() const { return m_tabName; }
    void SetTabName(QString value);
    // Kept as the status tip, so hovering the window shows it in the status bar.
    QString Hint() const { return statusTip(); }
    void SetHint(QString value);

    // Runs whenever the window becomes the active document window: Activated first,
    // then OnChildActivate. The strip also runs it once when it registers the window.
    void Activate();

    // Brings the window to the front of its frame, restored if it was minimised, and makes it the active one.
    void ShowAndActivate();

signals:
    // Fired before the new text is stored: a handler connected directly may change it.
    void OnTabNameChange(TTabedMdiChild* sender, const QString& oldName, QString& newName);
    void OnHintChange(TTabedMdiChild* sender, const QString& oldHint, QString& newHint);
    void OnChildDestroy(TTabedMdiChild* sender);
    void OnChildActivate(TTabedMdiChild* sender);
    // The window's own activation event, before the strip hears of it.
    void Activated();

private:
    // Minimised, the window is captioned with its tab name; its full caption comes back when restored.
    void ShowCaptionFor(Qt::WindowStates state);

    QString m_tabName;
    // The caption while the window is minimised; null otherwise.
    QString m_fullCaption;
};
