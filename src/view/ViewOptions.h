// The view's behaviour options and the small set type that holds them.
#pragma once

#include "platform/EnumSet.h"

#include <cstdint>

enum class TViewOption : std::uint8_t {
    eoScrollPastEof,
    eoScrollPastEol,
    eoEnhanceEndKey,
    eoShowScrollHint,
};

using TViewOptions = TEnumSet<TViewOption, std::uint16_t>;
