// MSBuild's Condition attributes: comparisons, and/or/!, parentheses, Exists and HasTrailingSlash.
#pragma once

#include <string>
#include <string_view>

class TMsBuildEvaluator;

// Evaluates one condition against the evaluator's current properties, in one pass
// over the text with a bounded recursion (parentheses, '!' and nested calls at most
// TMsBuildEvaluator::kMaxNesting deep), so a megabyte of condition takes linear time.
// Operands: 'quoted text' with $(…) expanded, a bare $(…), words and numbers.
// == and != compare numerically when both sides are numbers and otherwise as text
// without regard to ASCII case; < > <= >= need numbers. A bare operand holds when it
// is true, on or yes. Exists('path') holds for a regular file or folder (relative to
// the project's folder, '\' or '/'), HasTrailingSlash('text') for text ending in
// either; other functions, @(…) and %(…) are empty. A condition that does not parse
// is false, as is an empty operand standing alone; an empty condition holds.
// Comparisons of '$(Name)' with a plain value are reported to the evaluator
// (NoteComparison), so the configurations a project tests for can be listed.
class TMsBuildCondition {
public:
    static bool Evaluate(std::string_view text, TMsBuildEvaluator& evaluator);

private:
    struct TOperand {
        std::string value;
        std::string_view property; // the name when the operand was exactly '$(Name)'
        bool plain = false;        // written without any $(…)
    };

    TMsBuildCondition(std::string_view text, TMsBuildEvaluator& evaluator) : m_text(text), m_evaluator(evaluator) {}

    bool Or(int depth);
    bool And(int depth);
    bool Not(int depth);
    bool Comparison(int depth);
    TOperand Operand(int depth);
    TOperand Call(std::string_view function, int depth);

    void SkipBlanks();
    bool AtWord(std::string_view word);
    bool Take(std::string_view symbol);
    bool Fail();

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_failed = false;
    TMsBuildEvaluator& m_evaluator;
};
