// A small highlighter for tests and benchmarks: runs of digits, runs of letters,
// runs of anything else (a blank or a symbol as their first byte decides their
// kind), and "{...}" comments that may span lines.
#pragma once

#include "highlight/Highlighter.h"

#include <array>
#include <cstring>
#include <cstdint>

// Splits a line into tokens with two byte tables and a range state that carries an open comment
// over to the next line. StartLine keeps a pointer to the text and reads the first token at once,
// and NextToken goes on from there until a NUL is met. The start state must therefore be set
// before StartLine, and RangeState is the line's end state only once AtLineEnd is true. The text
// is not copied: it must end in a NUL and stay alive while its tokens are read.
class TTestHighlighter : public TCustomHighlighter {
public:
    enum Kind : int { tkNull = 0, tkNumber, tkIdentifier, tkComment, tkSpace, tkSymbol };
    enum Range : std::int32_t { rsNormal = 0, rsComment = 1 };

    TTestHighlighter()
    {
        // The attributes are handed over as unique_ptr, and the members keep plain pointers to
        // them.
        m_comment = AddAttribute(std::make_unique<THighlighterAttributes>("Comment"));
        m_identifier = AddAttribute(std::make_unique<THighlighterAttributes>("Identifier"));
        m_number = AddAttribute(std::make_unique<THighlighterAttributes>("Number"));
        m_space = AddAttribute(std::make_unique<THighlighterAttributes>("Space"));
        m_symbol = AddAttribute(std::make_unique<THighlighterAttributes>("Symbol"));
        m_comment->SetStyle({TFontStyle::fsItalic});
        m_comment->SetForeground(clGreen);
        m_number->SetForeground(clBlue);
        BindAttributeChanges();
        // No keywords or strings here.
        SetDefaultAttribute(daComment, m_comment);
        SetDefaultAttribute(daIdentifier, m_identifier);
        SetDefaultAttribute(daWhitespace, m_space);
        SetDefaultAttribute(daSymbol, m_symbol);
        for (int c = 0; c < 256; ++c) {
            // Setting bit 0x20 maps capitals to small letters, 'A' (0x41) to 'a' (0x61), so one
            // range test covers both. Bytes from 0x80 up stay above 'z' and count as symbols.
            m_class[static_cast<std::size_t>(c)] = (c >= '0' && c <= '9')   ? tkNumber
                                                   : ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? tkIdentifier
                                                   : (c == ' ' || c == '\t')                 ? tkSpace
                                                                                             : tkSymbol;
        }
        // These two entries must be set before the group table is built from this one. They give
        // NUL and the opening brace groups of their own, which ends any run in front of them.
        m_class[0] = tkNull;
        m_class['{'] = tkComment;
        for (int c = 0; c < 256; ++c) {
            const Kind kind = m_class[static_cast<std::size_t>(c)];
            m_group[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(kind == tkSpace ? tkSymbol : kind);
        }
    }

    bool AtLineEnd() const override { return m_kind == tkNull; }
    std::int32_t RangeState() const override { return m_range; }
    void SetRangeState(std::int32_t value) override { m_range = value; }
    void ResetRangeState() override { m_range = rsNormal; }
    // At the line end start and position are equal, so the text is empty.
    std::string TokenText() const override { return std::string(m_line + m_start, m_line + m_pos); }
    int TokenStart() const override { return static_cast<int>(m_start); }
    int TokenKind() const override { return m_kind; }
    THighlighterAttributes* TokenAttribute() const override
    {
        switch (m_kind) {
        case tkNumber: return m_number;
        case tkIdentifier: return m_identifier;
        case tkComment: return m_comment;
        case tkSpace: return m_space;
        case tkSymbol: return m_symbol;
        default: return nullptr;
        }
    }

    void StartLine(std::string_view line, int /*lineIndex*/) override
    {
        m_line = line.data();
        // The range state is left alone here; it comes from the line before or from SetRangeState.
        m_pos = 0;
        Next();
    }
    void NextToken() override { Next(); }

    // Direct access for tests that change colours and styles.
    THighlighterAttributes* NumberAttri() const { return m_number; }
    THighlighterAttributes* CommentAttri() const { return m_comment; }
    THighlighterAttributes* SpaceAttri() const { return m_space; }

private:
    // The line is NUL-terminated; a NUL inside it ends the line for the scanner.
    void Next()
    {
        m_start = m_pos;
        const auto at = [this](std::size_t i) { return static_cast<std::uint8_t>(m_line[i]); };
        Kind kind = m_class[at(m_pos)];
        // The NUL is tested before the comment state. Otherwise an open comment would yield empty
        // tokens at the line end without stopping. Returning here also leaves the range as it is,
        // so an empty line inside a comment stays in the comment.
        if (kind == tkNull) {
            m_kind = tkNull;
            return;
        }
        if (m_range == rsComment) {
            kind = tkComment;
        }
        m_kind = kind;
        if (kind == tkComment) {
            // Up to and including the closing brace, or to the end of the line.
            m_pos += std::strcspn(m_line + m_pos, "}");
            // The search stopped at a closing brace or at the NUL. In "x{c\tc}y" it moves from 1
            // to 5, and stepping over the brace puts the next token at 6.
            if (at(m_pos) == '}') {
                ++m_pos;
                m_range = rsNormal;
            } else {
                m_range = rsComment;
            }
            return;
        }
        const std::uint8_t group = m_group[at(m_pos)];
        const char* p = m_line + m_pos + 1;
        // No length check is needed, because the NUL's group differs from that of any run and
        // stops the loop. Blanks share the symbols' group, so " +" is read in one go while its
        // kind stays tkSpace.
        while (m_group[static_cast<std::uint8_t>(*p)] == group) {
            ++p;
        }
        m_pos = static_cast<std::size_t>(p - m_line);
    }

    std::array<Kind, 256> m_class{};
    std::array<std::uint8_t, 256> m_group{}; // blanks and symbols run together
    const char* m_line = "";
    std::size_t m_pos = 0;
    std::size_t m_start = 0;
    // Together with the empty text above, this makes a new highlighter report the line end before
    // its first StartLine.
    Kind m_kind = tkNull;
    std::int32_t m_range = rsNormal;
    THighlighterAttributes* m_comment = nullptr;
    THighlighterAttributes* m_identifier = nullptr;
    THighlighterAttributes* m_number = nullptr;
    THighlighterAttributes* m_space = nullptr;
    THighlighterAttributes* m_symbol = nullptr;
};
