// One entry of a unit's structure: what it is, its name, where it stands and how it relates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class TCodeSymbolKind : std::uint8_t {
    skUnit, skProgram, skLibrary, skPackage,
    skInterfaceSection, skImplementationSection, skInitialization, skFinalization, skMainBlock,
    skUses, skUsedUnit, skInclude,
    skClass, skRecord, skObject, skInterfaceType, skClassHelper, skRecordHelper,
    skEnum, skSet, skPointer, skProcType, skClassRef, skTypeAlias,
    skEnumValue, skField, skProperty, skVisibility,
    skProcedure, skFunction, skConstructor, skDestructor, skOperator,
    skConstSection, skConst, skVarSection, skVar, skResourceStringSection, skResourceString,
    skThreadVarSection, skThreadVar, skLabel, skParameter,
    skComponent, // an object of a form file
};

// The lower-case word the CLI and the JSON output use for a kind.
std::string_view CodeSymbolKindName(TCodeSymbolKind kind);

bool IsRoutineKind(TCodeSymbolKind kind);
bool IsStructuredTypeKind(TCodeSymbolKind kind); // has members
bool IsTypeKind(TCodeSymbolKind kind);

enum class TCodeVisibility : std::uint8_t { cvNone, cvPrivate, cvStrictPrivate, cvProtected, cvStrictProtected,
                                            cvPublic, cvPublished, cvAutomated };
std::string_view CodeVisibilityName(TCodeVisibility visibility);

// 0-based line and byte column.
struct TCodePos {
    std::int32_t line = 0;
    std::int32_t column = 0;
    friend auto operator<=>(const TCodePos&, const TCodePos&) = default;
};

struct TCodeSymbol {
    TCodeSymbolKind kind = TCodeSymbolKind::skTypeAlias;
    std::string name;       // as written; "TFoo.Bar" for a method body, dots and generic parameters kept
    TCodePos begin;         // the declaration's first token
    TCodePos end;           // just past its last token (past the body of a routine with one)
    TCodePos nameBegin;     // the name, to select on a jump
    TCodePos nameEnd;
    std::int32_t parent = -1; // index in the outline, -1 for a top-level entry
    std::int32_t depth = 0;
    std::int32_t branch = -1; // the conditional branch the name stands in, -1 for none
    std::int32_t paired = -1; // declaration <-> implementation body
    std::int32_t file = 0;    // where the positions are: 0 the file read, else one of its includes
    std::string params;     // "(a: Integer; const b: string)" as written, spaces evened out
    std::string result;     // a function's result type, a field's or property's type, a type's ancestors
    std::string generics;   // "<T, U>"
    std::string path;       // `in '…'` of a used unit, the file of an include
    TCodeVisibility visibility = TCodeVisibility::cvNone;
    bool isClassMember = false; // class procedure, class var, class operator …
    bool isForward = false;     // forward declaration of a routine or a type
    bool isExternal = false;
    bool isOverload = false;
    bool isBody = false;        // a routine with its implementation body
    bool isLocal = false;       // a parameter or a declaration inside a routine
};
