// Runs of text of one look, written with the codes their output format puts around them.
#pragma once

#include "highlight/HighlightedOutput.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Names looks by small ids and keeps their codes in one block of memory, so that
// a run costs an id comparison and, when the look changes, two short copies.
class TRunWriter {
public:
    // Both stay the caller's and must outlive the writer.
    TRunWriter(TOutputBuffer& out, const TLookEncoder& encoder);
    TRunWriter(const TRunWriter&) = delete;
    TRunWriter& operator=(const TRunWriter&) = delete;

    // Equal looks get the same id.
    int LookId(const TTokenLook& look);
    // Writes the bytes as UTF-8 in the look; memory behind them may be read up to readableEnd.
    void Run(int lookId, std::string_view bytes, const char* readableEnd);
    // Closes the look the line is in and writes the line break.
    void LineEnd();

private:
    struct TCodeText {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };
    struct TRunCode {
        int state = 0;
        TCodeText enter;
        TCodeText leave;
        TCodeText lineEnd;
    };

    TRunCode Store(const TLookCode& code);
    TCodeText Store(std::string_view text);
    char* Copy(char* at, TCodeText text) const;

    TOutputBuffer& m_out;
    const TLookEncoder& m_encoder;
    const TUtf8Escape m_escape;
    std::vector<TTokenLook> m_looks; // by look id
    std::vector<TRunCode> m_codes;   // by look id
    std::vector<char> m_texts;       // the codes' texts one after another, then padding
    TRunCode m_lineStart;
    // The output is in this state; what leaves it before another, and at the line end.
    int m_state = 0;
    TCodeText m_leave;
    TCodeText m_lineEnd;
};
