// Method references: an object plus one of its member functions, empty until bound.
#pragma once

#include <utility>

// Pairs an untyped object pointer with a plain function that knows the object's type; Of sets
// both, and the call operator hands one to the other. The receiver is not owned and must outlive
// the calls.
template <typename... Args>
class TMethod {
public:
    TMethod() = default;

    // TMethod<...>::Of<&TView::Changed>(view)
    template <auto Member, typename T>
    static TMethod Of(T* receiver)
    {
        TMethod method;
        method.m_receiver = receiver;
        // Member and T are template arguments, so the lambda captures nothing and converts to a
        // plain function pointer.
        method.m_call = [](void* object, Args... args) {
            (static_cast<T*>(object)->*Member)(std::forward<Args>(args)...);
        };
        return method;
    }

    explicit operator bool() const { return m_call != nullptr; }
    void* Receiver() const { return m_receiver; }

    // Needs a bound reference; test with operator bool first.
    void operator()(Args... args) const { m_call(m_receiver, std::forward<Args>(args)...); }

    friend bool operator==(const TMethod& a, const TMethod& b)
    {
        return a.m_receiver == b.m_receiver && a.m_call == b.m_call;
    }

private:
    void* m_receiver = nullptr;
    void (*m_call)(void*, Args...) = nullptr;
};
