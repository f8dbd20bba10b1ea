// One tab of the document tab strip.
#include "shell/MdiTab.h"

#include "shell/TMdiTabs_class.h"

TMdiTab::TMdiTab(TMdiTabs* owner, TTabedMdiChild* child) : QObject(owner), m_mdiChild(child) {}
