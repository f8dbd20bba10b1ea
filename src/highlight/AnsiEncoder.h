// Runs of one look as terminal text with 24-bit colour escapes.
#pragma once

#include "highlight/HighlightedOutput.h"

#include <utility>
#include <vector>

// The view's own background and text colours (system colours) are left to the
// terminal, so its default colours take their place; literal colours are sent
// as 24-bit values. Every line ends with the attributes reset.
class TAnsiEncoder final : public TLookEncoder {
public:
    void Begin(std::string& out) override;
    void LineNumber(std::string& out, int number, int width) override;
    void Run(std::string& out, const TTokenLook& look, std::string_view bytes) override;
    void LineEnd(std::string& out) override;
    void End(std::string& out) override;

    // The select-graphic-rendition sequence that sets exactly this look.
    static std::string Sgr(const TTokenLook& look);

private:
    const std::string& CachedSgr(const TTokenLook& look);

    // A document uses a handful of looks; their sequences are built once.
    std::vector<std::pair<TTokenLook, std::string>> m_sgrCache;
    TTokenLook m_current; // the look the terminal is in; clNone colours mean its defaults
    bool m_plain = true;  // nothing set since the last reset
};
