// Test helper: valid binary form streams that together use every value type.
#pragma once

#include "FormEncoder.h"

#include <string>
#include <vector>

// Builds two complete streams with TFormEncoder: a form with nested children and many property
// types, and the smallest one, a nameless object without properties or children. Each object needs
// one End() after its properties and another after its children, so the calls must stay balanced.
inline std::vector<std::string> ValidFormStreams()
{
    using V = TFormValueType;
    std::vector<std::string> forms;
    TFormEncoder all;
    // The integers are picked by width: 64 fits 8 bits, 192 needs 16, -70000 needs 32 and 1LL <<
    // 40 needs 64. Panel1 carries flags and a position, the timer flags alone.
    all.Object("TForm1", "Form1")
        .Property("Left").Int(192).Property("Top").Int(-70000).Property("Big").Int(1LL << 40)
        .Property("Caption").WideString(u"Info \u00FCber").Property("Hint").String("it's\r\n")
        .Property("Text").LongString(std::string(130, 'x') + "\x01\xFF").Property("U").Utf8String("\xC3\xBC\xE2\x82\xAC")
        .Property("Font.Style").Set({"fsBold", "fsItalic"}).Property("E").Extended(1.5L).Property("D").Double(-2.25)
        .Property("S").Single(0.1f).Property("C").Currency(15000).Property("T").Date(36526.5)
        .Property("Flags").List().Type(V::fvTrue).Type(V::fvFalse).Type(V::fvNil).Ident("x").List().End().End()
        .Property("Null").Type(V::fvNull).Property("Data").Binary(std::string(70, '\x5A'))
        .Property("Columns").Collection().Item(3).Property("Width").Int(64).End().Item().End().End()
        .End()
        .Object("TPanel", "Panel1", 3, 2).Property("Lines").List().String("one").End().End()
        .Object("TTimer", "", 4).End().End()
        .End()
        .End();
    forms.push_back(all.Bytes());
    forms.push_back(TFormEncoder().Object("TX", "").End().End().Bytes());
    return forms;
}
