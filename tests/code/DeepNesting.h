// Pascal texts nested as deep as asked, for the tests, the fuzz seeds and the benchmarks of the structure reader.
#pragma once

#include <string>

// `procedure P1; procedure P2; … procedure Pn; begin end; … begin end;` in a unit's
// implementation: each routine nested in the one before, every body after the last header.
inline std::string NestedRoutines(int depth)
{
    std::string text = "unit Deep;\ninterface\nimplementation\n";
    for (int i = 1; i <= depth; ++i) {
        text += "procedure P" + std::to_string(i) + ";\n";
    }
    for (int i = 0; i < depth; ++i) {
        text += "begin end;\n";
    }
    return text + "end.\n";
}

// `TC1 = class type TC2 = class … end; end;`, each class declared in the one before.
inline std::string NestedClasses(int depth)
{
    std::string text = "unit Deep;\ninterface\ntype\n";
    for (int i = 1; i <= depth; ++i) {
        text += "TC" + std::to_string(i) + " = class\n";
        text += "public\nF" + std::to_string(i) + ": Integer;\n";
        if (i < depth) {
            text += "type\n";
        }
    }
    for (int i = depth; i >= 1; --i) {
        text += "procedure M" + std::to_string(i) + ";\nend;\n";
    }
    return text + "implementation\nend.\n";
}

// A record with a field of an inline record type, and so on.
inline std::string NestedRecords(int depth)
{
    std::string text = "unit Deep;\ninterface\ntype\nTR = record\n";
    for (int i = 1; i < depth; ++i) {
        text += "R" + std::to_string(i) + ": record\n";
    }
    text += "X: Integer;\n";
    for (int i = 1; i < depth; ++i) {
        text += "end;\n";
    }
    return text + "end;\nTAfter = Integer;\nimplementation\nend.\n";
}

// A record whose variant holds a variant, and so on.
inline std::string NestedVariants(int depth)
{
    std::string text = "unit Deep;\ninterface\ntype\nTV = record\n";
    for (int i = 1; i <= depth; ++i) {
        text += "case K" + std::to_string(i) + ": Integer of 0: (V" + std::to_string(i) + ": Integer;\n";
    }
    for (int i = 1; i <= depth; ++i) {
        text += ");\n";
    }
    return text + "end;\nTAfter = Integer;\nimplementation\nend.\n";
}

// A routine body of statements nested `depth` deep, each level opened by `open` (begin,
// try, case x of 0:) and closed by `close` (end, finally end, end).
inline std::string NestedStatements(int depth, const std::string& open, const std::string& close)
{
    std::string text = "unit Deep;\ninterface\nimplementation\nprocedure Run;\nbegin\n";
    for (int i = 0; i < depth; ++i) {
        text += open + "\n";
    }
    for (int i = 0; i < depth; ++i) {
        text += close + ";\n";
    }
    return text + "end;\nprocedure After;\nbegin\nend;\nend.\n";
}

// Each routine header in a conditional inside the one before, the bodies after the last;
// innermost, two alternative headers of Q share one body.
inline std::string NestedConditionals(int depth)
{
    std::string text = "unit Deep;\ninterface\nimplementation\n";
    for (int i = 1; i <= depth; ++i) {
        text += "{$IFDEF C" + std::to_string(i) + "}\nprocedure P" + std::to_string(i) + ";\n";
    }
    text += "{$IFDEF A}\nprocedure Q(X: Integer);\n{$ELSE}\nprocedure Q;\n{$ENDIF}\nbegin end;\n";
    for (int i = 0; i < depth; ++i) {
        text += "begin end;\n{$ENDIF}\n";
    }
    return text + "end.\n";
}
