// Free notifications of components.
#include "platform/Object.h"

#include <algorithm>

TComponent::~TComponent() { NotifyDestruction(); }

void TComponent::operator delete(TComponent* component, std::destroying_delete_t)
{
    component->NotifyDestruction();
    // The allocation started at the most derived object, which the destructor is about to end.
    void* const allocation = dynamic_cast<void*>(component);
    component->~TComponent();
    ::operator delete(allocation);
}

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
