// The element tree, built from expat's callbacks.
#include "project/XmlDocument.h"

#include "platform/Messages.h"

#include <expat.h>

#include <climits>

namespace {

// Builds the element tree while expat parses. ParseXml hands a TBuilder to the callbacks as user
// data and feeds the text in; OnStart adds an element and pushes it on the open stack, OnText
// appends to the top one, and OnEnd pops it. When a limit is hit, Stop notes which, and ParseXml
// reports that or expat's own message while keeping the tree read so far. The lookup methods
// return views and pointers into the tree, which has to outlive them.
constexpr int kMaxDepth = 256;
constexpr std::size_t kMaxElements = 1'000'000;
// Text beyond this per element is dropped: project settings are short.
constexpr std::size_t kMaxText = 1 << 16;

constexpr std::string_view SXmlError = "Kein gültiges XML (Zeile %s): %s";
constexpr std::string_view SXmlTooDeep = "zu tief verschachtelt";
constexpr std::string_view SXmlTooLarge = "zu viele Elemente";
constexpr std::string_view SXmlEmpty = "kein Wurzelelement";

struct TBuilder {
    XML_Parser parser = nullptr;
    TXmlDocument* document = nullptr;
    // The path from the root to the current element, not owning. The pointers survive a growing
    // children vector because it moves the unique_ptrs, not the elements.
    std::vector<TXmlElement*> open;
    std::size_t elements = 0;
    std::string_view limit; // which limit stopped the parser, if one did
};

void Stop(TBuilder& builder, std::string_view why)
{
    // The aborted parse makes XML_Parse return an error that says nothing of the cause, so the
    // reason is kept here. XML_FALSE makes the stop final.
    builder.limit = why;
    XML_StopParser(builder.parser, XML_FALSE);
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto& builder = *static_cast<TBuilder*>(data);
    // Tested before the push: 256 elements may be open at once, and the 257th level stops the
    // parser.
    if (static_cast<int>(builder.open.size()) >= kMaxDepth) {
        Stop(builder, SXmlTooDeep);
        return;
    }
    if (++builder.elements > kMaxElements) {
        Stop(builder, SXmlTooLarge);
        return;
    }
    auto element = std::make_unique<TXmlElement>();
    element->name = name;
    // Expat passes names and values alternating in one array that ends with a null pointer, hence
    // the step of two.
    for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
        element->attributes.emplace_back(attribute[0], attribute[1]);
    }
    TXmlElement* raw = element.get();
    if (builder.open.empty()) {
        builder.document->root = std::move(element);
    } else {
        builder.open.back()->children.push_back(std::move(element));
    }
    builder.open.push_back(raw);
}

void XMLCALL OnEnd(void* data, const XML_Char* /*name*/)
{
    auto& builder = *static_cast<TBuilder*>(data);
    if (!builder.open.empty()) {
        builder.open.pop_back();
    }
}

void XMLCALL OnText(void* data, const XML_Char* text, int length)
{
    auto& builder = *static_cast<TBuilder*>(data);
    if (builder.open.empty() || length <= 0) {
        return;
    }
    std::string& target = builder.open.back()->text;
    // Expat may deliver one text in several calls, so the room is worked out anew each time: with
    // 65,530 bytes held, 6 of the next 20 are taken. The min keeps the unsigned subtraction from
    // wrapping.
    const std::size_t room = kMaxText - std::min(kMaxText, target.size());
    target.append(text, std::min(room, static_cast<std::size_t>(length)));
}

} // namespace

std::string_view TXmlElement::Attribute(std::string_view attributeName) const
{
    for (const auto& [key, value] : attributes) {
        if (key == attributeName) {
            return value;
        }
    }
    return {};
}

const TXmlElement* TXmlElement::Child(std::string_view childName) const
{
    for (const auto& child : children) {
        if (child->name == childName) {
            return child.get();
        }
    }
    return nullptr;
}

std::string_view TXmlElement::ChildValue(std::string_view childName) const
{
    const TXmlElement* child = Child(childName);
    // A missing child and a missing "Value" both give an empty view; a caller that must tell them
    // apart has to ask Child itself.
    return child == nullptr ? std::string_view() : child->Attribute("Value");
}

TXmlDocument ParseXml(std::string_view text)
{
    TXmlDocument document;
    TBuilder builder;
    builder.document = &document;
    builder.parser = XML_ParserCreate(nullptr);
    if (builder.parser == nullptr) {
        throw std::bad_alloc();
    }
    XML_SetUserData(builder.parser, &builder);
    XML_SetElementHandler(builder.parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(builder.parser, OnText);
    // Fed in pieces: expat takes an int length.
    constexpr std::size_t kPiece = 1 << 20;
    XML_Status status = XML_STATUS_OK;
    std::size_t done = 0;
    // Runs at least once, so empty text still gets a closing XML_Parse call, which reports the
    // missing element. A text of 2.5 MiB goes in as 1, 1 and 0.5 MiB, with only the third marked
    // last.
    do {
        const std::size_t piece = std::min(kPiece, text.size() - done);
        const bool last = done + piece == text.size();
        status = XML_Parse(builder.parser, text.data() + done, static_cast<int>(piece), last ? XML_TRUE : XML_FALSE);
        done += piece;
    } while (status == XML_STATUS_OK && done < text.size());
    if (status != XML_STATUS_OK) {
        // Line and error code have to be read before XML_ParserFree.
        const std::string line = std::to_string(XML_GetCurrentLineNumber(builder.parser));
        const std::string_view why = !builder.limit.empty()
                                         ? builder.limit
                                         : std::string_view(XML_ErrorString(XML_GetErrorCode(builder.parser)));
        document.error = Messages::Format(SXmlError, {line, why});
    } else if (document.root == nullptr) {
        document.error = Messages::Format(SXmlError, {"1", SXmlEmpty});
    }
    XML_ParserFree(builder.parser);
    return document;
}
