// Free notifications of components.
#include "platform/Object.h"

#include <algorithm>

TComponent::~TComponent() { NotifyDestruction(); }

void TComponent::FreeNotification(TNotifyEvent handler)
{
    if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), handler) == m_freeNotifies.end()) {
        m_freeNotifies.push_back(handler);
    }
}

void TComponent::RemoveFreeNotification(TNotifyEvent handler)
{
    std::erase(m_freeNotifies, handler);
}

void TComponent::NotifyDestruction()
{
    if (m_destroying) {
        return;
    }
    m_destroying = true;
    // A handler may remove itself while we walk, so take the list first.
    const std::vector<TNotifyEvent> handlers = std::move(m_freeNotifies);
    m_freeNotifies.clear();
    for (const TNotifyEvent& handler : handlers) {
        handler(this);
    }
}
