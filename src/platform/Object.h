// The root classes: every object that can be a sender, and the component with owner-free notifications.
#pragma once

#include "platform/Method.h"

#include <new>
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
//
// Components are freed by their owner, through delete (a std::unique_ptr): the
// notice then goes out before any destructor runs, so a watcher still sees the
// whole object and may call its virtual operations. No subclass has to do
// anything for that. A component with automatic storage can only announce from
// this base's destructor, when its derived part is gone: a watcher of such a
// one may use the pointer only to forget it.
class TComponent : public TPersistent {
public:
    ~TComponent() override;

    // Calls handler with this component as sender when it is destroyed.
    void FreeNotification(TNotifyEvent handler);
    void RemoveFreeNotification(TNotifyEvent handler);

    bool Destroying() const { return m_destroying; }

    // Every delete of a component, through any pointer type, comes here first.
    void operator delete(TComponent* component, std::destroying_delete_t);

private:
    void NotifyDestruction();

    std::vector<TNotifyEvent> m_freeNotifies;
    bool m_destroying = false;
};
