// The object tree of a form file: objects with typed property values and their children in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TFormObjectKind { okObject, okInherited, okInline };

enum class TFormValueKind {
    vkInteger,   // integer: Integer(); Text() as written
    vkFloat,     // float: Number(); Text() as written, with its s/c/d suffix if any
    vkString,    // string: Text() in UTF-8, continuations joined, #nn decoded
    vkIdent,     // identifier, True/False/nil/Null included: Text()
    vkSet,       // [a, b]: Elements() hold identifiers (or integers)
    vkList,      // ( … ): Elements() hold the values in order
    vkBinary,    // { … }: Text() holds the hexadecimal digits, blanks removed
    vkCollection // < item … end >: Items()
};

struct TFormProperty;

// One item of a collection: its optional [index] and its properties.
struct TFormItem {
    bool hasIndex = false;
    std::int64_t index = 0;
    std::vector<TFormProperty> properties;
};

// A value as the text form writes it. Strings are UTF-8 whatever the file's code page.
struct TFormValue {
    TFormValueKind kind = TFormValueKind::vkIdent;
    std::string text;
    std::int64_t integer = 0; // vkInteger, saturated to the 64-bit range
    double number = 0;        // vkFloat, and vkInteger as a double
    std::vector<TFormValue> elements;
    std::vector<TFormItem> items;
};

struct TFormProperty {
    std::string name; // dotted as written, e.g. "Font.Style"
    TFormValue value;
};

struct TFormObject {
    TFormObjectKind kind = TFormObjectKind::okObject;
    std::string name;      // may be empty
    std::string className;
    bool hasIndex = false; // "[n]" after the class name
    std::int64_t index = 0;
    int line = 0;          // of the header, counted from 1
    int endLine = 0;       // of its "end"; 0 when the text stops before it
    int parent = -1;       // index in TFormTree::objects; -1 for the root
    std::vector<int> children;
    std::vector<TFormProperty> properties;

    // The value of the property of that name, compared without regard to ASCII case; null when absent.
    const TFormValue* Find(std::string_view propertyName) const;
};

// The whole file. Objects are stored flat, in the order of their headers (so a parent comes before
// its children and the root is objects[0]); deep trees need no recursion to build, walk or free.
struct TFormTree {
    std::vector<TFormObject> objects;
    // Why reading stopped early or what was dropped, each naming its line; empty for a sound file.
    std::vector<std::string> messages;

    bool Empty() const { return objects.empty(); }
    // The innermost object whose text (header to "end") holds the 1-based line, or -1. An object
    // without its "end" runs to the end of the text.
    int ObjectAtLine(int line) const;
};

// True when a and b are equal ignoring ASCII case.
bool SameText(std::string_view a, std::string_view b);
