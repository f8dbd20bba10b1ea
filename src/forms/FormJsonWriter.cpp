// Writing the form tree as JSON: objects iteratively, values (shallow by the reader's cap) recursively.
#include "forms/FormJsonWriter.h"

#include "platform/Utf8.h"

#include <charconv>
#include <cmath>

namespace {

// Writes text as a quoted JSON string. Quotes, backslashes and control characters are escaped,
// while bytes from $80 up pass through unchanged, so the output is valid UTF-8 just when the input
// is.
void AppendString(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Taken as unsigned because plain char may be signed; a byte from $80 up would then be
        // negative and wrongly fall under the control character test.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += kHex[u >> 4];
                out += kHex[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

std::string_view TypeName(TFormValueKind kind)
{
    switch (kind) {
    case TFormValueKind::vkInteger:
        return "integer";
    case TFormValueKind::vkFloat:
        return "float";
    case TFormValueKind::vkString:
        return "string";
    case TFormValueKind::vkIdent:
        return "ident";
    case TFormValueKind::vkSet:
        return "set";
    case TFormValueKind::vkList:
        return "list";
    case TFormValueKind::vkBinary:
        return "binary";
    case TFormValueKind::vkCollection:
        // Leaves the switch for the return below it. Without a default label, compilers can still
        // warn when a new kind is not handled, and the function returns a name in any case.
        break;
    }
    return "collection";
}

// Declared ahead because the two functions call each other: a collection value holds items, whose
// properties hold values again.
void AppendProperties(std::string& out, const std::vector<TFormProperty>& properties);

// Writes the bare value; its type name is written beside it by the caller. The recursion goes one
// level deeper for each nested list or collection, so it relies on the reader limiting how deep
// values nest.
void AppendValue(std::string& out, const TFormValue& value)
{
    switch (value.kind) {
    case TFormValueKind::vkInteger:
        out += std::to_string(value.integer);
        break;
    case TFormValueKind::vkFloat:
        // JSON has no notation for infinity or NaN, so such a number is written as a string with
        // its source text.
        if (std::isfinite(value.number)) {
            char buffer[64];
            // to_chars gives the shortest digits that read back as the same number and ignores the
            // locale, so the decimal sign stays a point. It adds no terminating zero, which is why
            // the length comes from result.ptr.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.number);
            out.append(buffer, result.ptr);
        } else {
            AppendString(out, value.text);
        }
        break;
    case TFormValueKind::vkString:
    case TFormValueKind::vkIdent:
    case TFormValueKind::vkBinary:
        AppendString(out, value.text);
        break;
    case TFormValueKind::vkSet:
        out += '[';
        // Set elements are written as plain strings without a type, unlike list elements, which
        // may differ in kind and so carry one each.
        for (std::size_t i = 0; i < value.elements.size(); ++i) {
            out += i > 0 ? "," : "";
            AppendString(out, value.elements[i].text);
        }
        out += ']';
        break;
    case TFormValueKind::vkList:
        out += '[';
        for (std::size_t i = 0; i < value.elements.size(); ++i) {
            out += i > 0 ? ",{\"type\":\"" : "{\"type\":\"";
            out += TypeName(value.elements[i].kind);
            out += "\",\"value\":";
            AppendValue(out, value.elements[i]);
            out += '}';
        }
        out += ']';
        break;
    case TFormValueKind::vkCollection:
        out += '[';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            out += i > 0 ? ",{" : "{";
            if (value.items[i].hasIndex) {
                out += "\"index\":" + std::to_string(value.items[i].index) + ",";
            }
            out += "\"properties\":";
            AppendProperties(out, value.items[i].properties);
            out += '}';
        }
        out += ']';
        break;
    }
}

void AppendProperties(std::string& out, const std::vector<TFormProperty>& properties)
{
    out += '[';
    for (std::size_t i = 0; i < properties.size(); ++i) {
        out += i > 0 ? ",{\"name\":" : "{\"name\":";
        AppendString(out, properties[i].name);
        out += ",\"type\":\"";
        out += TypeName(properties[i].value.kind);
        out += "\",\"value\":";
        AppendValue(out, properties[i].value);
        out += '}';
    }
    out += ']';
}

std::string_view KindName(TFormObjectKind kind)
{
    switch (kind) {
    case TFormObjectKind::okInherited:
        return "inherited";
    case TFormObjectKind::okInline:
        return "inline";
    case TFormObjectKind::okObject:
        break;
    }
    return "object";
}

// Leaves both the children array and the object open. The caller has to add "]}" once the children
// are written, as the loop in WriteFormJson does.
void AppendObjectHead(std::string& out, const TFormObject& object)
{
    out += "{\"name\":";
    AppendString(out, object.name);
    out += ",\"class\":";
    AppendString(out, object.className);
    out += ",\"kind\":\"";
    out += KindName(object.kind);
    out += '"';
    if (object.hasIndex) {
        out += ",\"index\":" + std::to_string(object.index);
    }
    out += ",\"line\":" + std::to_string(object.line);
    out += ",\"properties\":";
    AppendProperties(out, object.properties);
    out += ",\"children\":[";
}

} // namespace

std::string WriteFormJson(const TFormFile& file)
{
    std::string out = "{\"binary\":";
    out += file.binary ? "true" : "false";
    out += ",\"dialect\":\"";
    out += file.dialect == TFormDialect::fdFmx ? "fmx" : file.dialect == TFormDialect::fdLcl ? "lcl" : "vcl";
    out += "\"";
    if (!file.ancestorFile.empty()) {
        out += ",\"ancestor\":";
        AppendString(out, file.ancestorFile);
    }
    out += ",\"messages\":[";
    for (std::size_t i = 0; i < file.tree.messages.size(); ++i) {
        out += i > 0 ? "," : "";
        AppendString(out, file.tree.messages[i]);
    }
    out += "],\"root\":";
    if (file.tree.Empty()) {
        // An empty tree has no objects[0] to start from, so the document ends here with a null
        // root.
        out += "null}\n";
        return out;
    }
    // (object, next child to write) for every object whose children array is open.
    std::vector<std::pair<int, std::size_t>> open;
    AppendObjectHead(out, file.tree.objects[0]);
    open.emplace_back(0, 0);
    while (!open.empty()) {
        // Both names refer to the top entry of open. They become invalid when open grows or
        // shrinks, so next is advanced and child copied before the emplace_back below.
        auto& [object, next] = open.back();
        const std::vector<int>& children = file.tree.objects[static_cast<std::size_t>(object)].children;
        if (next == children.size()) {
            // All children are written, which closes what AppendObjectHead left open. For a root
            // with children A and B the order is root head, A head, "]}", comma, B head, "]}",
            // "]}".
            out += "]}";
            open.pop_back();
            continue;
        }
        out += next > 0 ? "," : "";
        const int child = children[next++];
        AppendObjectHead(out, file.tree.objects[static_cast<std::size_t>(child)]);
        open.emplace_back(child, 0);
    }
    out += "}\n";
    return out;
}
