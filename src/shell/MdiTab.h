// One tab of the document tab strip.
#pragma once

#include <QObject>
#include <QString>

class TMdiTabs;
class TTabedMdiChild;

// One tab of the strip. It names its document window but does not own it.
class TMdiTab : public QObject {
    Q_OBJECT
public:
    TMdiTab(TMdiTabs* owner, TTabedMdiChild* child);

    TTabedMdiChild* MdiChild() const { return m_mdiChild; }
    const QString& Hint() const { return m_hint; }
    void SetHint(const QString& value) { m_hint = value; }

private:
    TTabedMdiChild* m_mdiChild;
    QString m_hint;
};
