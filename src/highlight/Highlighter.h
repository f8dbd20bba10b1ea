// The highlighter framework: token attributes, the change-hook chain, and the
// abstract highlighter with its line-scanning protocol.
#pragma once

#include "highlight/CharSet.h"
#include "platform/Graphics.h"
#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Roles for DefaultAttribute; every highlighter answers these six.
enum TDefaultAttributeRole : int {
    daComment = 0,
    daIdentifier = 1,
    daKeyword = 2,
    daString = 3,
    daWhitespace = 4,
    daSymbol = 5,
};
inline constexpr int kDefaultAttributeRoleCount = daSymbol + 1;

// The character sets a highlighter starts with, which a view also uses when no
// highlighter is bound: every character from 33 to 255, and the 22 word-break
// characters ! " ' ( ) * + , - . / : ; = ? [ \ ] ^ { | }.
const TCharSet& DefaultIdentifierChars();
const TCharSet& DefaultWordBreakChars();

// Colours and font style of one kind of token. Owned by its highlighter and
// shared by every token that uses it.
class THighlighterAttributes : public TPersistent {
public:
    explicit THighlighterAttributes(std::string displayName) : m_displayName(std::move(displayName)) {}

    const std::string& DisplayName() const { return m_displayName; }

    TColor Background() const { return m_background; }
    TColor Foreground() const { return m_foreground; }
    TFontStyles Style() const { return m_style; }
    // Each writer stores and calls Changed only when the value differs.
    void SetBackground(TColor value);
    void SetForeground(TColor value);
    void SetStyle(TFontStyles value);

    TNotifyEvent OnChange;

protected:
    // Calls OnChange with this attribute as sender.
    virtual void Changed();

private:
    const std::string m_displayName;
    TColor m_background = clNone;
    TColor m_foreground = clNone;
    TFontStyles m_style;
};

// An ordered list of (handler, receiver) pairs, called in the order they were
// added, with the chain's current sender.
class TMethodChain {
public:
    explicit TMethodChain(TObject* sender) : m_sender(sender) {}

    // A pair added twice is called twice.
    void Add(TNotifyEvent handler) { m_handlers.push_back(handler); }
    // Removes every entry equal to the pair.
    void Remove(TNotifyEvent handler);
    int Count() const { return static_cast<int>(m_handlers.size()); }

    TObject* Sender() const { return m_sender; }
    void SetSender(TObject* sender) { m_sender = sender; }

protected:
    std::vector<TNotifyEvent> m_handlers;
    TObject* m_sender;
};

class TNotifyEventChain : public TMethodChain {
public:
    using TMethodChain::TMethodChain;
    // Calls every handler hooked when the call starts, with the sender at that
    // moment, unless it was unhooked before its turn. A handler that throws stops
    // the rest, and the exception goes to the caller.
    void Fire();
};

// The line-scanning protocol. The caller sets the start state (ResetRangeState for
// line 0, otherwise SetRangeState with the stored end state of the line above),
// calls StartLine, reads the current token and calls NextToken until AtLineEnd;
// RangeState is then the line's end state.
//
// Contract: equal start state plus equal line text (and equal settings) gives
// equal tokens and equal end state. Tokens are contiguous, every token before the
// end-of-line token is non-empty, the end-of-line token is empty and starts at the
// line's length or its first NUL. No highlighter produces the range state -1.
class TCustomHighlighter : public TComponent {
public:
    TCustomHighlighter();
    // Bound views hear of it first (see TComponent), then the attributes go.
    ~TCustomHighlighter() override;

    virtual int AttributeCount() const;
    // None for an index outside the list. The list is sorted by display name, without regard to case.
    virtual THighlighterAttributes* AttributeAt(int index) const;
    // The attribute set for the role, none for a role without one or other than 0 to 5.
    virtual THighlighterAttributes* DefaultAttribute(int role) const;
    virtual std::string DefaultFilter() const { return m_defaultFilter; }
    virtual TCharSet IdentifierChars() const;
    virtual void SetDefaultFilter(const std::string& value) { m_defaultFilter = value; }
    virtual void SetWordBreakChars(const TCharSet& value) { m_wordBreakChars = value; }
    static std::string LanguageName() { return "<Unknown>"; }
    virtual std::string InstanceLanguageName() const { return LanguageName(); }

    virtual bool AtLineEnd() const = 0;
    virtual std::int32_t RangeState() const { return 0; }
    virtual std::string TokenText() const = 0;
    virtual THighlighterAttributes* TokenAttribute() const = 0;
    virtual int TokenKind() const = 0;
    virtual int TokenStart() const = 0;
    virtual void NextToken() = 0;
    // The text stays the caller's and must stay unchanged until the next line;
    // line.data()[line.size()] must be readable and hold a NUL.
    virtual void StartLine(std::string_view line, int lineIndex) = 0;
    virtual void SetRangeState(std::int32_t /*value*/) {}
    virtual void ResetRangeState() {}

    void SkipToLineEnd();
    const TCharSet& WordBreakChars() const { return m_wordBreakChars; }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);

    // Sets the hook chain's sender and calls every hooked handler with it.
    void HighlightChanged(TObject* sender);
    void HookAttributeChange(TNotifyEvent handler) { m_hooks.Add(handler); }
    void UnhookAttributeChange(TNotifyEvent handler) { m_hooks.Remove(handler); }

protected:
    // Takes ownership; a display name already in the list raises EStringListError
    // and the attribute is not added.
    THighlighterAttributes* AddAttribute(std::unique_ptr<THighlighterAttributes> attribute);
    // Which listed attribute DefaultAttribute answers for a role; set in the constructor.
    void SetDefaultAttribute(TDefaultAttributeRole role, THighlighterAttributes* attribute);
    // Points every listed attribute's OnChange at HighlightChanged.
    void BindAttributeChanges();

private:
    void AttributeChanged(TObject* sender) { HighlightChanged(sender); }

    std::vector<std::unique_ptr<THighlighterAttributes>> m_attributes;
    std::array<THighlighterAttributes*, kDefaultAttributeRoleCount> m_defaultAttributes{};
    TNotifyEventChain m_hooks{this};
    TCharSet m_wordBreakChars;
    std::string m_defaultFilter;
    bool m_enabled = true;
};
