// What a window is told to read its bytes as: one coding, or Automatisch.
#pragma once

#include "coding/TextCoding.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Automatisch detects a coding anew for every text a window loads.
struct TCodingChoice {
    bool automatic = false;
    TTextCoding coding = kDefaultCoding; // when not automatic

    static constexpr TCodingChoice Automatic() { return {true, kDefaultCoding}; }
    static constexpr TCodingChoice Of(TTextCoding coding) { return {false, coding}; }

    friend constexpr bool operator==(const TCodingChoice& a, const TCodingChoice& b)
    {
        return a.automatic == b.automatic && (a.automatic || a.coding == b.coding);
    }
};

// The choice a document window would open a file with, by the file's path as bytes:
// its own, else the default. For lists that show a file's text outside a window.
using TCodingChoiceFor = std::function<TCodingChoice(const std::string& path)>;

// The name a settings file keeps: "Automatisch", "Windows-1252" and "UTF-8" as
// earlier versions wrote them, every other coding by its Name() ("windows-1251").
std::string CodingChoiceName(TCodingChoice choice);
// Takes those names exactly, and the menu positions 0 to 2 that the first
// versions wrote (Windows-1252, UTF-8, Automatisch); nothing for anything else.
std::optional<TCodingChoice> CodingChoiceFromName(std::string_view name);
