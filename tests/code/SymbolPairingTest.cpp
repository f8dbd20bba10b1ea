// Pairing declarations with bodies, and the parameter signatures overloads are told apart by.
#include "OutlineTestSupport.h"

#include "code/SymbolPairing.h"

#include <gtest/gtest.h>

namespace {

// Each parameter gives one entry, even when several share a type: `var A, B: Integer` becomes "var
// integer,var integer". Names and default values are dropped, case is folded and blanks inside a
// type vanish. An untyped parameter leaves its modifier with the blank behind it, "out ". The
// comma in TPair<K, V> belongs to the type and starts no new parameter.
TEST(ParameterSignature, KeepsModifiersAndTypesOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"()", ""},
        {"(A: Integer)", "integer"},
        {"(var A, B: Integer; const S: string = '')", "var integer,var integer,const string"},
        {"(out X; Y: array of const)", "out ,arrayofconst"},
        {"(P: TPair<K, V>; Q: Integer)", "tpair<k,v>,integer"},
        {"(A: Integer; B: Boolean = False)", "integer,boolean"},
    };
    for (const auto& [params, signature] : cases) {
        EXPECT_EQ(ParameterSignature(params), signature) << params;
    }
}

// The names of the enclosing types stay in the key, which keeps methods of the same name in
// different classes apart.
TEST(PairingKey, DropsGenericListsAndCase)
{
    EXPECT_EQ(PairingKey("TList<T>.Add"), "tlist.add");
    EXPECT_EQ(PairingKey("TOuter.TInner<A, B>.Run"), "touter.tinner.run");
}

// The lines are those of the source literal, so adding or removing a \n in a row means counting
// both numbers again.
struct TPairCase {
    const char* name;
    const char* source;
    int declarationLine; // 1-based lines of a declaration and the body it must be paired with
    int bodyLine;
};

const TPairCase kPairCases[] = {
    {"MethodWithoutRepeatedParameters",
     "unit U; interface\ntype TFoo = class\n  procedure Bar(A: Integer);\nend;\nimplementation\n"
     "procedure TFoo.Bar;\nbegin end;\nend.",
     3, 6},
    {"OverloadsByParameterTypes",
     "unit U; interface\ntype TFoo = class\n  procedure Bar(A: Integer); overload;\n  procedure Bar(S: string); overload;\n"
     "end;\nimplementation\nprocedure TFoo.Bar(S: string);\nbegin end;\nprocedure TFoo.Bar(A: Integer);\nbegin end;\nend.",
     4, 7},
    {"NestedClass",
     "unit U; interface\ntype TOuter = class\n  type TInner = class\n    procedure Run;\n  end;\nend;\n"
     "implementation\nprocedure TOuter.TInner.Run;\nbegin end;\nend.",
     4, 8},
    {"GenericClass",
     "unit U; interface\ntype TList<T> = class\n  procedure Add(const Item: T);\nend;\nimplementation\n"
     "procedure TList<T>.Add(const Item: T);\nbegin end;\nend.",
     3, 6},
    {"UnitRoutine",
     "unit U; interface\nfunction Twice(X: Integer): Integer;\nimplementation\nfunction Twice(X: Integer): Integer;\n"
     "begin Result := 2 * X; end;\nend.",
     2, 4},
    {"SameMethodNameInTwoClasses",
     "unit U; interface\ntype\n  TA = class procedure Go; end;\n  TB = class procedure Go; end;\nimplementation\n"
     "procedure TB.Go; begin end;\nprocedure TA.Go; begin end;\nend.",
     4, 6},
    {"AlternativeHeadersShareTheBody",
     "unit U; interface\ntype TFoo = class\n  procedure Bar(A: Integer);\nend;\nimplementation\n{$IFDEF X}\n"
     "procedure TFoo.Bar(A: Integer);\n{$ELSE}\nprocedure TFoo.Bar(A: Integer);\n{$ENDIF}\nbegin end;\nend.",
     3, 9},
    {"ClassDeclaredInTwoBranchesIsOneType",
     "unit U; interface\ntype\n{$IFDEF A}\n  TFoo = class procedure Run; end;\n{$ELSE}\n"
     "  TFoo = class procedure Run(X: Integer); end;\n{$ENDIF}\nimplementation\nprocedure TFoo.Run(X: Integer);\n"
     "begin end;\nend.",
     6, 9},
    {"MethodOfADeeplyNestedClass",
     "unit U; interface\ntype TA = class\n type TB = class\n  type TC = class\n   procedure Run;\n  end;\n end;\nend;\n"
     "TC = class procedure Run; end;\nimplementation\nprocedure TA.TB.TC.Run;\nbegin end;\nend.",
     5, 11},
};

class Pairing : public testing::TestWithParam<TPairCase> {};

// Each symbol stores its own index of the other, so both directions are checked; one could be set
// without the other.
TEST_P(Pairing, BodyAndDeclarationPointAtEachOther)
{
    const TReadText read(GetParam().source);
    const TCodeSymbol* declaration = nullptr;
    const TCodeSymbol* body = nullptr;
    for (const TCodeSymbol& s : read.outline.symbols) {
        // Outline lines count from 0, hence the + 1. The kind is tested as well because a class
        // can begin on the same line as its method, as in SameMethodNameInTwoClasses.
        if (IsRoutineKind(s.kind) && s.nameBegin.line + 1 == GetParam().declarationLine) {
            declaration = &s;
        }
        if (IsRoutineKind(s.kind) && s.nameBegin.line + 1 == GetParam().bodyLine) {
            body = &s;
        }
    }
    ASSERT_TRUE(declaration != nullptr && body != nullptr);
    EXPECT_TRUE(body->isBody);
    EXPECT_EQ(read.Paired(body), declaration);
    EXPECT_EQ(read.Paired(declaration), body);
}

INSTANTIATE_TEST_SUITE_P(Cases, Pairing, testing::ValuesIn(kPairCases),
                         [](const testing::TestParamInfo<TPairCase>& info) { return std::string(info.param.name); });

// Two routines without a counterpart must not be paired with each other just because both are left
// over; -1 means unpaired.
TEST(Pairing, BodyWithoutDeclarationAndDeclarationWithoutBodyStayFree)
{
    const TReadText read("unit U; interface\nprocedure Lonely;\nimplementation\nprocedure Helper; begin end;\nend.");
    EXPECT_EQ(read.Find("Lonely")->paired, -1);
    EXPECT_EQ(read.Find("Helper")->paired, -1);
}

} // namespace
