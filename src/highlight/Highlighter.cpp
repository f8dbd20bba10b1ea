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
        const int ca = Win1252::ToLower(static_cast<std::uint8_t>(a[i]));
        const int cb = Win1252::ToLower(static_cast<std::uint8_t>(b[i]));
        if (ca != cb) {
            return ca - cb;
        }
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

constexpr std::string_view kDefaultWordBreakChars = "!\"'()*+,-./:;=?[\\]^{|}";

} // namespace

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
    if (OnChange) {
        OnChange(this);
    }
}

void TMethodChain::Remove(TNotifyEvent handler) { std::erase(m_handlers, handler); }

void TNotifyEventChain::Fire()
{
    // By index: a handler may hook or unhook while the chain runs.
    for (std::size_t i = 0; i < m_handlers.size(); ++i) {
        const TNotifyEvent handler = m_handlers[i];
        handler(m_sender);
    }
}

TCustomHighlighter::TCustomHighlighter() : m_wordBreakChars(TCharSet::Of(kDefaultWordBreakChars)) {}

TCustomHighlighter::~TCustomHighlighter()
{
    NotifyDestruction();
}

int TCustomHighlighter::AttributeCount() const { return static_cast<int>(m_attributes.size()); }

THighlighterAttributes* TCustomHighlighter::AttributeAt(int index) const
{
    if (index < 0 || index >= AttributeCount()) {
        return nullptr;
    }
    return m_attributes[static_cast<std::size_t>(index)].get();
}

TCharSet TCustomHighlighter::IdentifierChars() const { return TCharSet::Range(33, 255); }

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
        HighlightChanged(nullptr);
    }
}

void TCustomHighlighter::HighlightChanged(TObject* sender)
{
    m_hooks.SetSender(sender);
    m_hooks.Fire();
}

THighlighterAttributes* TCustomHighlighter::AddAttribute(std::unique_ptr<THighlighterAttributes> attribute)
{
    const auto position = std::lower_bound(
        m_attributes.begin(), m_attributes.end(), attribute->DisplayName(),
        [](const auto& listed, const std::string& name) { return CompareText(listed->DisplayName(), name) < 0; });
    if (position != m_attributes.end() && CompareText((*position)->DisplayName(), attribute->DisplayName()) == 0) {
        throw EStringListError(std::string(Messages::SDuplicateString));
    }
    return m_attributes.insert(position, std::move(attribute))->get();
}

void TCustomHighlighter::BindAttributeChanges()
{
    for (const auto& attribute : m_attributes) {
        attribute->OnChange = TNotifyEvent::Of<&TCustomHighlighter::AttributeChanged>(this);
    }
}
