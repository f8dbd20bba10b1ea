// When a document window reads its file in the background, and in what steps.
#pragma once

#include "documents/BackgroundLoad.h"
#include "documents/DocumentKind.h"
// The load's inline constructor deletes a stream.
#include "platform/Stream.h"

#include <cstdint>

struct TLoadTuning {
    // Plain files from this size on; smaller ones take no longer than a frame or two.
    std::int64_t backgroundFromBytes = std::int64_t{16} << 20;
    TBackgroundLoad::TOptions reading;
    // Which file names open as forms (converted, form highlighting); the classic three unless
    // the reader asked for every kind ("Ansicht → Alle Formulararten als Formular lesen").
    TFormNames formNames = TFormNames::fnClassic;
};
