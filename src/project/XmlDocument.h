// A small element tree read from XML by expat, enough for project files.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Names are kept as written (no namespace processing); text is the element's own
// character data, entities decoded. Owned by its parent.
struct TXmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<std::unique_ptr<TXmlElement>> children;

    // The attribute's value, empty when it is missing.
    std::string_view Attribute(std::string_view attributeName) const;
    // The first child of that name, or none.
    const TXmlElement* Child(std::string_view childName) const;
    // Child(childName)'s attribute "Value", the Lazarus way of storing a setting.
    std::string_view ChildValue(std::string_view childName) const;
};

// Reads the text; a malformed or truncated document keeps the elements read up to
// the fault and sets error (German, with the line). External entities are never
// loaded; expat's own guard stops entity expansion bombs. Nesting deeper than 256
// and more than a million elements are faults too, so memory stays bounded by the input.
struct TXmlDocument {
    std::unique_ptr<TXmlElement> root;
    std::string error;
};
TXmlDocument ParseXml(std::string_view text);
