// The structure reader: what it finds in small units, construct by construct.
#include "OutlineInvariants.h"
#include "OutlineTestSupport.h"

#include <gtest/gtest.h>

#include <stop_token>
#include <string>

namespace {

using TShape = std::vector<std::string>;

// One row of the shape table. The source is read whole by TReadText and the result of Shape() must
// equal the expected list, string for string and in the same order, so an extra, missing or
// misplaced symbol fails the row.
struct TShapeCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* source;
    // One "DEPTH KIND NAME" string per symbol that is not local. A routine's parameters and
    // variables therefore never belong here, while a nested routine does.
    TShape shape;
};

// Depth counts the enclosing symbols: in the first row the unit is 0, its interface section 1, the
// uses clause 2 and SysUtils 3. Not every construct adds a level: a `type` block has no symbol of
// its own, so TFoo is at 2 directly under the section, while a `const` or `var` block has one and
// its values are at 3. Visibility words are siblings of the members they govern, not their
// parents. Both sides of a conditional are listed, which is why Run and TFoo appear twice in
// ConditionalBranchesAreAllRead.
const TShapeCase kShapeCases[] = {
    {"UnitWithUsesInBothSections",
     "unit Demo.Core;\ninterface\nuses SysUtils, Foo in 'src\\foo.pas';\nimplementation\nuses Bar;\nend.\n",
     {"0 unit Demo.Core", "1 interface interface", "2 uses uses", "3 used-unit SysUtils", "3 used-unit Foo",
      "1 implementation implementation", "2 uses uses", "3 used-unit Bar"}},
    {"ClassMembersAndVisibility",
     "unit U; interface\ntype\n  TFoo = class(TBase, IBar)\n  private\n    FA, FB: Integer;\n  strict protected\n"
     "    class var Count: Integer;\n  public\n    type TInner = record X: Integer; end;\n"
     "    constructor Create(AOwner: TObject); virtual;\n    destructor Destroy; override;\n"
     "    class function Make: TFoo; static;\n    function Get(I: Integer): string; overload;\n"
     "    property Items[I: Integer]: string read Get; default;\n    property A: Integer read FA write FA;\n"
     "  end;\nimplementation end.",
     {"0 unit U", "1 interface interface", "2 class TFoo", "3 visibility private", "3 field FA", "3 field FB",
      "3 visibility strict protected", "3 field Count", "3 visibility public", "3 record TInner", "4 field X",
      "3 constructor Create", "3 destructor Destroy", "3 function Make", "3 function Get", "3 property Items",
      "3 property A", "1 implementation implementation"}},
    {"TypeKindsOfOneTypeBlock",
     "unit U; interface\ntype\n  TFwd = class;\n  TColor = (clRed, clGreen = 5);\n  TColors = set of TColor;\n"
     "  PInt = ^Integer;\n  TProc = procedure(A: Integer) of object;\n  TMeta = class of TFwd;\n"
     "  TName = type string;\n  IFoo = interface(IUnknown) ['{00000000-0000-0000-0000-000000000000}']\n"
     "    procedure Bar;\n  end;\n  TStrHelper = record helper for string\n    function Len: Integer;\n  end;\n"
     "  TObjHelper = class helper for TObject end;\n  TOld = object(TBase) X: Integer; end;\n"
     "  TFwd = class end;\nimplementation end.",
     {"0 unit U", "1 interface interface", "2 class TFwd", "2 enum TColor", "3 enum-value clRed",
      "3 enum-value clGreen", "2 set TColors", "2 pointer PInt", "2 procedural-type TProc", "2 class-reference TMeta",
      "2 type TName", "2 interface-type IFoo", "3 procedure Bar", "2 record-helper TStrHelper", "3 function Len",
      "2 class-helper TObjHelper", "2 object TOld", "3 field X", "2 class TFwd", "1 implementation implementation"}},
    {"VariantRecord",
     "type TRec = packed record\n  Kind: Byte;\n  case Tag: Integer of\n    0: (I: Integer);\n"
     "    1: (A, B: Word; case Boolean of True: (C: Byte));\nend;\n",
     {"0 record TRec", "1 field Kind", "1 field I", "1 field A", "1 field B", "1 field C"}},
    {"ValueSections",
     "unit U; interface\nconst\n  Max = 10;\n  Names: array[0..1] of string = ('a', 'b');\nresourcestring\n"
     "  SHello = 'Hallo';\nvar\n  A, B: Integer;\n  R: record X: Integer; end;\nthreadvar\n  T: Pointer;\n"
     "implementation\ninitialization\n  A := 1;\nfinalization\n  A := 0;\nend.",
     {"0 unit U", "1 interface interface", "2 const-section const", "3 const Max", "3 const Names",
      "2 resourcestring-section resourcestring", "3 resourcestring SHello", "2 var-section var", "3 var A",
      "3 var B", "3 var R", "2 threadvar-section threadvar", "3 threadvar T", "1 implementation implementation",
      "1 initialization initialization", "1 finalization finalization"}},
    {"NestedRoutinesStayInsideTheirParent",
     "program P;\nprocedure Outer;\n  var X: Integer;\n  function Inner(A: Integer): Integer;\n"
     "  begin Result := A; end;\nbegin X := Inner(1); end;\nprocedure Next; begin end;\nbegin Outer; end.",
     {"0 program P", "1 procedure Outer", "2 function Inner", "1 procedure Next", "1 begin begin"}},
    {"Operators",
     "unit U; interface\ntype TVec = record\n  class operator Add(const A, B: TVec): TVec;\nend;\n"
     "operator + (const A, B: TVec) R: TVec;\noperator := (I: Integer) R: TVec;\nimplementation\n"
     "class operator TVec.Add(const A, B: TVec): TVec; begin end;\n"
     "operator + (const A, B: TVec) R: TVec; begin end;\nend.",
     {"0 unit U", "1 interface interface", "2 record TVec", "3 operator Add", "2 operator +", "2 operator :=",
      "1 implementation implementation", "2 operator TVec.Add", "2 operator +"}},
    {"GenericsBothDialects",
     "unit U; interface\ntype\n  generic TList<T> = class\n    procedure Add(const Item: T);\n  end;\n"
     "  TMap<K, V: class>= class\n    function Get(const Key: K): V;\n  end;\n  TIntList = specialize TList<Integer>;\n"
     "implementation\nprocedure TList.Add(const Item: T); begin end;\n"
     "function TMap<K, V>.Get(const Key: K): V; begin end;\nend.",
     {"0 unit U", "1 interface interface", "2 class TList", "3 procedure Add", "2 class TMap", "3 function Get",
      "2 type TIntList", "1 implementation implementation", "2 procedure TList.Add", "2 function TMap<K, V>.Get"}},
    {"IncludesStandWhereTheyAre",
     "unit U;\n{$I defs.inc}\ninterface\n{$INCLUDE 'decl.inc'}\n{$I+}\nimplementation\n{$i impl}\nend.",
     {"0 unit U", "1 include defs.inc", "1 interface interface", "2 include decl.inc",
      "1 implementation implementation", "2 include impl"}},
    {"ConditionalBranchesAreAllRead",
     "unit U; interface\n{$IFDEF WINDOWS}\nprocedure Run(H: THandle);\n{$ELSE}\nprocedure Run(P: Pointer);\n{$ENDIF}\n"
     "type\n{$IFDEF NEW}\n  TFoo = class(TNewBase)\n{$ELSE}\n  TFoo = class(TOldBase)\n{$ENDIF}\n"
     "    procedure Bar;\n  end;\nimplementation\n{$IFDEF WINDOWS}\nprocedure Run(H: THandle);\n{$ELSE}\n"
     "procedure Run(P: Pointer);\n{$ENDIF}\nbegin\nend;\nprocedure TFoo.Bar;\nbegin\n{$IFDEF X}\n  if A then begin\n"
     "{$ELSE}\n  begin\n{$ENDIF}\n  end;\nend;\nend.",
     {"0 unit U", "1 interface interface", "2 procedure Run", "2 procedure Run", "2 class TFoo", "2 class TFoo",
      "3 procedure Bar", "1 implementation implementation", "2 procedure Run", "2 procedure Run",
      "2 procedure TFoo.Bar"}},
    {"IncludeFileWithDeclarationsOnly",
     "function Format(const Fmt: string; const Args: array of const): string;\nprocedure Beep;\n",
     {"0 function Format", "0 procedure Beep"}},
    {"IncludeFileWithBodies",
     "procedure TList.Add(Item: Pointer);\nbegin\nend;\nfunction TList.Count: Integer;\nbegin\nend;\n",
     {"0 procedure TList.Add", "0 function TList.Count"}},
};

// Holds no state; it only gives the test access to its row through GetParam(), and each row runs
// as a test of its own with a fresh object.
class OutlineShape : public testing::TestWithParam<TShapeCase> {};

// The two checks complement each other. The shape says which symbols are there but leaves out
// locals and positions; OutlineProblem walks all symbols, locals included, and checks ranges,
// parents and depths. Both are EXPECTs, so a wrong shape does not hide a malformed tree.
TEST_P(OutlineShape, ListsEachDeclarationOnceInSourceOrder)
{
    // No start is given, so osGuess applies and the reader has to tell from the text alone whether
    // it has a unit, a program or an include file. The two IncludeFile rows depend on this: their
    // routines stand at depth 0, with no unit or section above them.
    const TReadText read(GetParam().source);
    EXPECT_EQ(read.Shape(), GetParam().shape);
    EXPECT_EQ(OutlineProblem(read.lines, read.outline), "");
}

// Names each test after its row instead of its index, so a failure reads like
// Constructs/OutlineShape.ListsEachDeclarationOnceInSourceOrder/VariantRecord and a single row can
// be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Constructs, OutlineShape, testing::ValuesIn(kShapeCases),
                         [](const testing::TestParamInfo<TShapeCase>& info) { return std::string(info.param.name); });

// Lines and columns count from 0, and an end is the position just behind the last character. The
// routine's range runs from its keyword to the semicolon after its `end`, not just over the
// header.
TEST(OutlineDetails, PositionsAreOfTheNameAndTheRangeCoversTheBody)
{
    const TReadText read("unit U;\ninterface\nimplementation\nprocedure  Foo(A: Integer);\nbegin\n  A := 1;\nend;\nend.");
    const TCodeSymbol* foo = read.Find("Foo");
    ASSERT_NE(foo, nullptr);
    // The header is the fourth line, hence 3. "procedure" takes nine columns and the two blanks
    // after it two more, so the name starts at 11 and ends at 14. The double blank shows that the
    // column is measured in the text, not derived from the keyword's length.
    EXPECT_EQ(foo->nameBegin, (TCodePos{3, 11}));
    EXPECT_EQ(foo->nameEnd, (TCodePos{3, 14}));
    EXPECT_EQ(foo->begin, (TCodePos{3, 0}));
    EXPECT_EQ(foo->end, (TCodePos{6, 4}));
    EXPECT_EQ(foo->params, "(A: Integer)");
    EXPECT_TRUE(foo->isBody);
}

// Flags that come from directives and from the place of a declaration: `overload`, `external` and
// `forward`, and the `class` prefix of a method.
TEST(OutlineDetails, MarksForwardExternalOverloadAndClassMembers)
{
    const TReadText read(
        "unit U; interface\ntype TFoo = class\n  class procedure Make; overload;\n  class procedure Make(I: Integer); overload;\n"
        "end;\nfunction Ext(A: PChar): Integer; cdecl; external 'libc' name 'ext';\nimplementation\n"
        "procedure Later(X: Integer); forward;\nprocedure Now; begin Later(1); end;\nprocedure Later(X: Integer); begin end;\n"
        "class procedure TFoo.Make; begin end;\nclass procedure TFoo.Make(I: Integer); begin end;\nend.");
    // The second argument of Find counts equal names from 0 in outline order. The bodies do not
    // get in the way here, because their symbols carry the qualified name "TFoo.Make".
    const TCodeSymbol* make0 = read.Find("Make", 0);
    const TCodeSymbol* make1 = read.Find("Make", 1);
    ASSERT_TRUE(make0 && make1);
    EXPECT_TRUE(make0->isClassMember && make0->isOverload && make1->isOverload);
    EXPECT_TRUE(read.Find("Ext")->isExternal);
    // An external routine is implemented elsewhere, so its header must not be taken for a body
    // even though no `forward` marks it.
    EXPECT_FALSE(read.Find("Ext")->isBody);
    const TCodeSymbol* later = read.Find("Later", 0);
    EXPECT_TRUE(later->isForward);
    // The forward header and the later full routine have the same plain name, so they are the
    // first and second "Later"; the header must point at the body by its index in the outline.
    EXPECT_EQ(read.Paired(later), read.Find("Later", 1));
    EXPECT_EQ(read.Find("Ext")->result, "Integer");
}

// Both alternatives are read, so two symbols named A exist and only their branch tells them apart.
// The label of an {$ELSE} also names the directive it belongs to, since "{$ELSE}" alone would not
// say which condition it negates.
TEST(OutlineDetails, BranchesAreNamedByTheirDirective)
{
    const TReadText read("{$IFDEF UNIX}\nprocedure A;\n{$ELSE}\nprocedure A;\n{$ENDIF}\nprocedure B;\n");
    // Asserted first, because the lookups below dereference what Find returns and a missing symbol
    // would be a null pointer.
    ASSERT_EQ(read.Shape().size(), 3u);
    EXPECT_EQ(read.outline.BranchLabel(read.Find("A", 0)->branch), "{$IFDEF UNIX}");
    EXPECT_EQ(read.outline.BranchLabel(read.Find("A", 1)->branch), "{$ELSE} of {$IFDEF UNIX}");
    // B stands behind the {$ENDIF}; -1 means that a symbol is in no conditional branch.
    EXPECT_EQ(read.Find("B")->branch, -1);
}

// The same outline is written twice, with and without locals, to show that they are filtered on
// output and not dropped by the reader. `A, B: Integer` gives one symbol per name, and the untyped
// `var C` counts as a parameter too.
TEST(OutlineDetails, LocalsAreKeptForLookupsButMarked)
{
    const TReadText read("procedure P(A, B: Integer; var C);\nconst K = 1;\nvar X: Integer;\ntype TLocal = (lA, lB);\n"
                         "begin\nend;\n");
    // K and X are at depth 2 because their sections are symbols at depth 1. TLocal is at 1, since
    // a `type` block adds no level, and its values are at 2.
    EXPECT_EQ(read.Shape(true), (TShape{"0 procedure P", "1 parameter A", "1 parameter B", "1 parameter C",
                                        "1 const-section const", "2 const K", "1 var-section var", "2 var X",
                                        "1 enum TLocal", "2 enum-value lA", "2 enum-value lB"}));
    EXPECT_EQ(read.Shape(), (TShape{"0 procedure P"}));
}

// A row of damaged source. Only one name is demanded, not a whole shape, so how the reader files
// the broken part may change without touching the table, as long as it recovers and the tree stays
// well formed.
struct TBrokenCase {
    const char* name;
    const char* source;
    const char* stillFound; // a declaration after the damage
};

// UnclosedComment differs from the other rows: the open brace swallows everything to the end of
// the text, procedure B included, so the row asks for A, which stands before the damage.
const TBrokenCase kBrokenCases[] = {
    {"BodyWithoutEnd", "unit U; interface implementation\nprocedure A;\nbegin\n  if X then begin\n\nprocedure B;\nbegin end;\nend.", "B"},
    {"ClassWithoutEnd", "unit U; interface\ntype TFoo = class\n  procedure X;\nimplementation\nprocedure Y; begin end;\nend.", "Y"},
    {"MergeMarkers", "type\n<<<<<<< ours\n  TA = class end;\n=======\n  TB = class end;\n>>>>>>> theirs\n  TC = record end;\n", "TC"},
    {"StrayTokens", "unit U; interface ) ] := ;; type ; TT = ; var : ; X: Integer; implementation end.", "X"},
    {"UnclosedComment", "unit U; interface\nprocedure A;\n{ never closed\nprocedure B;\n", "A"},
    {"OperatorWithoutSymbol", "unit U; interface\noperator (A: Integer): Integer;\noperator;\nprocedure B;\n", "B"},
    {"UnclosedParameterList", "unit U; interface\nprocedure A(X: Integer;\ntype TB = class end;\n", "TB"},
    {"StrayWordInAClass", "unit U; interface\ntype TFoo = class\n  Half\n  procedure Run;\nend;\nimplementation\nend.", "Run"},
};

class OutlineRecovery : public testing::TestWithParam<TBrokenCase> {};

// Finding the name shows that reading went on; the invariants show that the symbols left open by
// the damage still got ranges that enclose their children and lie inside the text.
TEST_P(OutlineRecovery, ReadsOnPastTheDamage)
{
    const TReadText read(GetParam().source);
    EXPECT_NE(read.Find(GetParam().stillFound), nullptr);
    EXPECT_EQ(OutlineProblem(read.lines, read.outline), "");
}

INSTANTIATE_TEST_SUITE_P(Damage, OutlineRecovery, testing::ValuesIn(kBrokenCases),
                         [](const testing::TestParamInfo<TBrokenCase>& info) { return std::string(info.param.name); });

// A plain TEST can share this name with the parameterised suite, because that one is registered as
// Damage/OutlineRecovery and so the two fixture classes do not collide.
TEST(OutlineRecovery, EmptyAndBinaryTextsGiveWellFormedOutlines)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i) {
        // A fixed sequence, the same on every run. The factor is odd, so any 256 successive steps
        // yield each byte value once; 4096 bytes hold all of them sixteen times, beginning with 13
        // and 252.
        binary += static_cast<char>((i * 7919 + 13) % 256);
    }
    // The length 3 is needed because a string built from the bare literal would end at its first
    // NUL and repeat the empty case. The last text opens 100000 parentheses and closes none, which
    // a reader going one call deeper for each would pay for in stack.
    for (const std::string& text : {std::string(), std::string("\0\0\0", 3), binary, std::string(100000, '(')}) {
        const TReadText read(text);
        EXPECT_EQ(OutlineProblem(read.lines, read.outline), "");
    }
}

// A worker that is told to stop leaves the scan early and reads nothing; its result is dropped.
TEST(OutlineStop, ARequestedStopEndsTheScanAndTheReadEarly)
{
    std::string text = "unit Many;\ninterface\nimplementation\n";
    // Three lines per routine, about 30000 in all, so the text has plenty to find when nothing
    // stops the work.
    for (int i = 0; i < 10000; ++i) {
        text += "procedure P" + std::to_string(i) + ";\nbegin\nend;\n";
    }
    text += "end.\n";
    TLineList lines;
    lines.LoadFromBytes(text);
    // The pass without a stop is the control: it proves that this text does yield tokens and
    // symbols, so an empty result in the other pass can only come from the stop.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stop requested" : "no stop");
        // Created anew in each pass, since a stop once requested cannot be taken back.
        std::stop_source source;
        if (stop) {
            // Requested before either call and on the same thread, so the outcome does not depend
            // on timing.
            source.request_stop();
        }
        const TCodeTokens tokens = ScanCodeTokens(lines, source.get_token());
        // The reader gets the lines, not the tokens scanned above, so it has to honour the stop
        // token by itself.
        const TUnitOutline outline = ReadUnitOutline(lines, TOutlineStart::osGuess, source.get_token());
        EXPECT_EQ(tokens.tokens.empty(), stop);
        EXPECT_EQ(outline.symbols.empty(), stop);
    }
}

} // namespace
