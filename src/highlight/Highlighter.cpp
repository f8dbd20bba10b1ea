// The highlighter framework.
#include "highlight/Highlighter.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/Win1252.h"

#include <algorithm>

namespace {

// Compares display names the way the attribute list sorts them: without regard to case.
int CompareText(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Plain char may be signed, so the cast keeps bytes above 127 from turning negative before
        // the lookup and the subtraction.
        const int ca = Win1252::ToLower(static_cast<std::uint8_t>(a[i]));
        const int cb = Win1252::ToLower(static_cast<std::uint8_t>(b[i]));
        if (ca != cb) {
            return ca - cb;
        }
    }
    // With an equal common part the shorter name sorts first: "Abc" against "abcd" gives 3 - 4 =
    // -1. Zero means equal apart from case.
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

} // namespace

const TCharSet& DefaultIdentifierChars()
{
    static const TCharSet chars = TCharSet::Range(33, 255);
    return chars;
}

const TCharSet& DefaultWordBreakChars()
{
    static const TCharSet chars = TCharSet::Of("!\"'()*+,-./:;=?[\\]^{|}");
    return chars;
}

void THighlighterAttributes::SetBackground(TColor value)
{
    if (m_background != value) {
        m_background = value;
        Changed();
    }
}

void THighlighterAttributes::SetForeground(TColor value)
{
    if (m_foreground != value) {
        m_foreground = value;
        Changed();
    }
}

void THighlighterAttributes::SetStyle(TFontStyles value)
{
    if (m_style != value) {
        m_style = value;
        Changed();
    }
}

void THighlighterAttributes::Changed()
{
    // OnChange is empty until BindAttributeChanges runs, so values set before then notify nobody.
    if (OnChange) {
        OnChange(this);
    }
}

void TMethodChain::Remove(TNotifyEvent handler) { std::erase(m_handlers, handler); }

void TNotifyEventChain::Fire()
{
    // A handler may hook or unhook while the chain runs. Walking a copy keeps every
    // other handler's turn; one unhooked before its turn is not called (its receiver
    // may be gone), and one hooked meanwhile waits for the next change.
    TObject* const sender = m_sender;
    const std::vector<TNotifyEvent> handlers = m_handlers;
    for (const TNotifyEvent& handler : handlers) {
        if (std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end()) {
            // Passes the sender saved at the start, so a handler that calls HighlightChanged with
            // another sender does not alter what later handlers get.
            handler(sender);
        }
    }
}

TCustomHighlighter::TCustomHighlighter() : m_wordBreakChars(DefaultWordBreakChars()) {}

TCustomHighlighter::~TCustomHighlighter() = default;

int TCustomHighlighter::AttributeCount() const { return static_cast<int>(m_attributes.size()); }

THighlighterAttributes* TCustomHighlighter::AttributeAt(int index) const
{
    // Negative values must be caught here, as the cast below would turn them into huge indexes.
    if (index < 0 || index >= AttributeCount()) {
        return nullptr;
    }
    return m_attributes[static_cast<std::size_t>(index)].get();
}

THighlighterAttributes* TCustomHighlighter::DefaultAttribute(int role) const
{
    if (role < 0 || role >= kDefaultAttributeRoleCount) {
        return nullptr;
    }
    return m_defaultAttributes[static_cast<std::size_t>(role)];
}

void TCustomHighlighter::SetDefaultAttribute(TDefaultAttributeRole role, THighlighterAttributes* attribute)
{
    // A plain pointer; m_attributes keeps the ownership.
    m_defaultAttributes[static_cast<std::size_t>(role)] = attribute;
}

TCharSet TCustomHighlighter::IdentifierChars() const { return DefaultIdentifierChars(); }

void TCustomHighlighter::SkipToLineEnd()
{
    while (!AtLineEnd()) {
        NextToken();
    }
}

void TCustomHighlighter::SetEnabled(bool value)
{
    if (m_enabled != value) {
        m_enabled = value;
        // The null sender lets a THighlighterBinding pass the change on without scanning the lines
        // again.
        HighlightChanged(nullptr);
    }
}

void TCustomHighlighter::HighlightChanged(TObject* sender)
{
    // Must come before Fire, which reads the stored sender once as it starts.
    m_hooks.SetSender(sender);
    m_hooks.Fire();
}

THighlighterAttributes* TCustomHighlighter::AddAttribute(std::unique_ptr<THighlighterAttributes> attribute)
{
    // Finds the first entry not below the new name. With Comment and String listed, Identifier
    // lands at 1, while COMMENT lands at 0 and meets its equal there.
    const auto position = std::lower_bound(
        m_attributes.begin(), m_attributes.end(), attribute->DisplayName(),
        [](const auto& listed, const std::string& name) { return CompareText(listed->DisplayName(), name) < 0; });
    if (position != m_attributes.end() && CompareText((*position)->DisplayName(), attribute->DisplayName()) == 0) {
        throw EStringListError(std::string(Messages::SDuplicateString));
    }
    // The attribute lives on the heap, so the returned pointer stays valid when later inserts
    // shift the list.
    return m_attributes.insert(position, std::move(attribute))->get();
}

void TCustomHighlighter::BindAttributeChanges()
{
    // Reaches only attributes already listed, so it belongs after the last AddAttribute; one added
    // later stays silent.
    for (const auto& attribute : m_attributes) {
        // The attribute itself arrives as sender, which is how a binding tells a colour change
        // from one that needs a rescan.
        attribute->OnChange = TNotifyEvent::Of<&TCustomHighlighter::AttributeChanged>(this);
    }
}
