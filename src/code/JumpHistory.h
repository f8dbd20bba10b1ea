// Where go-to jumps came from and went, for going back and forward as a browser does.
#pragma once

#include "code/CodeSymbol.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A place in a file: its path (bytes, as on disk) and the 0-based caret position.
struct TJumpPlace {
    std::string path;
    TCodePos pos;
    friend bool operator==(const TJumpPlace&, const TJumpPlace&) = default;
};

// A list of places and the one the reader stands at. A jump drops what lay ahead,
// as a new page does in a browser. The place the reader stands at is kept up to date
// when they leave it (a later jump, back or forward from the same file), so
// coming back finds the caret where it was left, not where the jump once put it.
// Holds at most `capacity` places; the oldest go first.
class TJumpHistory {
public:
    explicit TJumpHistory(std::size_t capacity = 100) : m_capacity(capacity < 2 ? 2 : capacity) {}

    // A jump from `from` to `to`.
    void Record(const TJumpPlace& from, const TJumpPlace& to);
    bool CanGoBack() const { return m_current > 0; }
    bool CanGoForward() const { return m_current + 1 < m_places.size(); }
    // Whether a place can still be shown (its file is open or can be opened again).
    using TUsable = std::function<bool(const TJumpPlace& place)>;
    // The place to go to, nullopt at the end; `here` is where the reader stands now.
    // Places `usable` turns down are taken out on the way and the walk goes on past them.
    std::optional<TJumpPlace> Back(const TJumpPlace& here, const TUsable& usable = {});
    std::optional<TJumpPlace> Forward(const TJumpPlace& here, const TUsable& usable = {});

    const std::vector<TJumpPlace>& Places() const { return m_places; }
    // Index of the reader's place in Places(); 0 when empty.
    std::size_t Current() const { return m_current; }

private:
    // Moves the reader's place along when they stand in its file.
    void Leave(const TJumpPlace& here);

    std::size_t m_capacity;
    std::vector<TJumpPlace> m_places;
    std::size_t m_current = 0;
};
