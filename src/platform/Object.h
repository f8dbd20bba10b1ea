// The root classes: every object that can be a sender, and the component with owner-free notifications.
#pragma once

#include "platform/Method.h"

#include <vector>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

class TPersistent : public TObject {};

// A notification that passes only its sender.
using TNotifyEvent = TMethod<TObject*>;

// A component tells everyone who asked for it when it is being destroyed, so
// that they drop their references before it goes.
class TComponent : public TPersistent {
public:
    ~TComponent() override;

    // Calls handler with this component as sender when it is destroyed.
    void FreeNotification(TNotifyEvent handler);
    void RemoveFreeNotification(TNotifyEvent handler);

    bool Destroying() const { return m_destroying; }

protected:
    // Concrete destructors call this first, so that those notified still see a whole object.
    void NotifyDestruction();

private:
    std::vector<TNotifyEvent> m_freeNotifies;
    bool m_destroying = false;
};
