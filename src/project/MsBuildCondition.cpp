// A recursive descent over a Condition, evaluating as it goes.
#include "project/MsBuildCondition.h"

#include "project/MsBuildEvaluator.h"
#include "walk/BytePath.h"

#include <charconv>
#include <optional>

namespace {

// Parses and evaluates a condition in a single pass, without building a tree. Evaluate starts at
// Or, which calls And, Not and Comparison in turn, so the call order is the precedence; Comparison
// reads its sides with Operand, which hands function calls to Call. The methods share the position
// m_at and the flag m_failed: a fault sets the flag and moves the position to the end, which ends
// the loops above it. Values and file checks come from the evaluator, which is also told which
// properties are compared with which plain values.
constexpr std::string_view kBlanks("\x01\x02\x03\x04\x05\x06\x07\x08\t\n\x0B\x0C\r\x0E\x0F\x10\x11\x12\x13\x14"
                                   "\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F \0",
                                   33);

bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// '.' and '-' count as part of a word, so AtWord does not see an "or" at the start of "or-else".
bool IsWordChar(char c) { return IsWordStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// Wide on purpose: it takes in 0x1F, 1e5 and 1.2.3 whole, and Number decides later whether that is
// a number.
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || IsWordStart(c); }

// The value as a number, decimal or 0x hexadecimal.
std::optional<double> Number(std::string_view text)
{
    text = BytePath::TrimBlanks(text);
    // from_chars knows no "0x" prefix, so it starts after it. The end must be reached: "0x1G" is
    // no number.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        unsigned long long value = 0;
        const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
        if (error == std::errc() && end == text.data() + text.size()) {
            return static_cast<double>(value);
        }
        return std::nullopt;
    }
    // from_chars does not accept a leading '+'.
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reading only a part is not enough: "1.2.3" stops after "1.2" and so stays text.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Decides for an operand standing alone. Anything else, an empty value or "1" included, counts as
// false.
bool IsTrueText(std::string_view value)
{
    value = BytePath::TrimBlanks(value);
    return BytePath::EqualsIgnoreCase(value, "true") || BytePath::EqualsIgnoreCase(value, "on") ||
           BytePath::EqualsIgnoreCase(value, "yes");
}

// "Name" when text is exactly "$(Name)".
std::string_view SoleProperty(std::string_view text)
{
    // "$(A)", four characters, is the shortest match. The name is the text less three characters:
    // "$(Name)" has 7 and leaves 4.
    if (text.size() < 4 || text.substr(0, 2) != "$(" || text.back() != ')') {
        return {};
    }
    const std::string_view name = text.substr(2, text.size() - 3);
    for (const char c : name) {
        // A '.' would make it a member access rather than a bare property name.
        if (!IsWordChar(c) || c == '.') {
            return {};
        }
    }
    return name;
}

} // namespace

bool TMsBuildCondition::Evaluate(std::string_view text, TMsBuildEvaluator& evaluator)
{
    if (BytePath::TrimBlanks(text).empty()) {
        return true;
    }
    TMsBuildCondition condition(text, evaluator);
    const bool holds = condition.Or(0);
    condition.SkipBlanks();
    // All three are needed: text left over, as in "'a'=='a' x", makes the condition false, and
    // since a fault also moves m_at to the end, the position alone would not show it.
    return holds && !condition.m_failed && condition.m_at == text.size();
}

bool TMsBuildCondition::Fail()
{
    m_failed = true;
    m_at = m_text.size(); // nothing after a fault is looked at, which keeps a bad megabyte cheap
    return false;
}

void TMsBuildCondition::SkipBlanks()
{
    // Control characters are blanks too, as values are trimmed.
    const std::size_t next = m_text.find_first_not_of(kBlanks, m_at);
    m_at = next == std::string_view::npos ? m_text.size() : next;
}

// Moves past the word only on a match, and only when the word ends there: "orange" is not "or".
// Blanks are skipped either way.
bool TMsBuildCondition::AtWord(std::string_view word)
{
    SkipBlanks();
    const std::size_t end = m_at + word.size();
    if (end > m_text.size() || !BytePath::EqualsIgnoreCase(m_text.substr(m_at, word.size()), word) ||
        (end < m_text.size() && IsWordChar(m_text[end]))) {
        return false;
    }
    m_at = end;
    return true;
}

bool TMsBuildCondition::Take(std::string_view symbol)
{
    SkipBlanks();
    if (m_text.substr(m_at, symbol.size()) != symbol) {
        return false;
    }
    m_at += symbol.size();
    return true;
}

bool TMsBuildCondition::Or(int depth)
{
    bool holds = And(depth);
    while (!m_failed && AtWord("or")) {
        // The right side is evaluated even when the result is settled: it has to be read to move
        // m_at past it, and its comparisons are to be noted too.
        const bool right = And(depth);
        holds = holds || right;
    }
    return holds;
}

// Called for each side of an "or", so "and" binds tighter: "a or b and c" is a or (b and c).
bool TMsBuildCondition::And(int depth)
{
    bool holds = Not(depth);
    while (!m_failed && AtWord("and")) {
        const bool right = Not(depth);
        holds = holds && right;
    }
    return holds;
}

bool TMsBuildCondition::Not(int depth)
{
    SkipBlanks();
    // A "!=" is an operator and is left for Comparison.
    if (m_text.substr(m_at, 1) == "!" && m_text.substr(m_at, 2) != "!=") {
        ++m_at;
        if (depth >= TMsBuildEvaluator::kMaxNesting) {
            return Fail();
        }
        // The inner Not runs before m_failed is tested; without that test a fault, which returns
        // false, would be turned into true.
        return !Not(depth + 1) && !m_failed;
    }
    return Comparison(depth);
}

bool TMsBuildCondition::Comparison(int depth)
{
    if (Take("(")) {
        if (depth >= TMsBuildEvaluator::kMaxNesting) {
            // The depth is passed down by each nested group, '!' and call, so a long run of "("
            // cannot exhaust the stack.
            return Fail();
        }
        const bool holds = Or(depth + 1);
        return Take(")") ? holds : Fail();
    }
    const TOperand left = Operand(depth);
    if (m_failed) {
        return false;
    }
    std::string_view op;
    // The two-character operators come first; otherwise "<=" would be taken as "<" and leave a
    // stray "=".
    for (const std::string_view candidate : {"==", "!=", "<=", ">=", "<", ">"}) {
        if (Take(candidate)) {
            op = candidate;
            break;
        }
    }
    if (op.empty()) {
        return IsTrueText(left.value);
    }
    const TOperand right = Operand(depth);
    if (m_failed) {
        return false;
    }
    // '$(Configuration)' == 'Debug' notes Configuration with Debug, whichever side the property is
    // on and whatever the operator or outcome.
    if (!left.property.empty() && right.plain) {
        m_evaluator.NoteComparison(left.property, right.value);
    } else if (!right.property.empty() && left.plain) {
        m_evaluator.NoteComparison(right.property, left.value);
    }
    const std::optional<double> a = Number(left.value);
    const std::optional<double> b = Number(right.value);
    if (op == "==" || op == "!=") {
        // Compared as numbers only when both sides are: 1.0 == 1 and 0x10 == 16 hold, while 1.0.0
        // == 1 is compared as text and does not.
        const bool equal = a && b ? *a == *b : BytePath::EqualsIgnoreCase(left.value, right.value);
        return equal == (op == "==");
    }
    // Ordering something that is no number is false but no fault, so the rest of the condition
    // still counts.
    if (!a || !b) {
        return false;
    }
    return op == "<" ? *a < *b : op == ">" ? *a > *b : op == "<=" ? *a <= *b : *a >= *b;
}

// Reads one value and moves m_at past it. property is set when the operand is just one property,
// and plain when it is literal text; Comparison uses the two to tell what to note.
TMsBuildCondition::TOperand TMsBuildCondition::Operand(int depth)
{
    SkipBlanks();
    TOperand operand;
    if (m_at >= m_text.size()) {
        Fail();
        return operand;
    }
    const char first = m_text[m_at];
    if (first == '\'') {
        const std::size_t close = m_text.find('\'', m_at + 1);
        if (close == std::string_view::npos) {
            Fail();
            return operand;
        }
        const std::string_view raw = m_text.substr(m_at + 1, close - m_at - 1);
        m_at = close + 1;
        operand.value = m_evaluator.Expand(raw, true);
        operand.property = SoleProperty(raw);
        operand.plain = raw.find("$(") == std::string_view::npos;
        return operand;
    }
    if ((first == '$' || first == '@' || first == '%') && m_text.substr(m_at + 1, 1) == "(") {
        // Looks for the matching parenthesis instead of the next one, as the expression may hold
        // others.
        const std::size_t close = TMsBuildEvaluator::ClosingParen(m_text, m_at + 1);
        if (close == std::string_view::npos) {
            Fail();
            return operand;
        }
        const std::string_view raw = m_text.substr(m_at, close + 1 - m_at);
        m_at = close + 1;
        // '@' and '%' expressions are stepped over and keep an empty value.
        if (first == '$') {
            operand.value = m_evaluator.Expand(raw);
            operand.property = SoleProperty(raw);
        }
        return operand;
    }
    if (IsWordStart(first)) {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && IsWordChar(m_text[m_at])) {
            ++m_at;
        }
        const std::string_view word = m_text.substr(start, m_at - start);
        if (Take("(")) {
            return Call(word, depth);
        }
        operand.value = word;
        operand.plain = true;
        return operand;
    }
    if ((first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.') {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && IsNumberChar(m_text[m_at])) {
            ++m_at;
        }
        operand.value = m_text.substr(start, m_at - start);
        operand.plain = true;
        return operand;
    }
    Fail();
    return operand;
}

// Entered with the opening parenthesis already taken. Later arguments are read and dropped, so
// that m_at ends up after the closing one.
TMsBuildCondition::TOperand TMsBuildCondition::Call(std::string_view function, int depth)
{
    TOperand result;
    if (depth >= TMsBuildEvaluator::kMaxNesting) {
        Fail();
        return result;
    }
    std::string argument; // the first one: the functions known take one
    bool first = true;
    if (!Take(")")) {
        do {
            TOperand operand = Operand(depth + 1);
            if (m_failed) {
                return result;
            }
            if (first) {
                argument = std::move(operand.value);
                first = false;
            }
        } while (Take(","));
        if (!Take(")")) {
            Fail();
            return result;
        }
    }
    bool holds = false;
    if (BytePath::EqualsIgnoreCase(function, "Exists")) {
        holds = m_evaluator.PathExists(argument);
    } else if (BytePath::EqualsIgnoreCase(function, "HasTrailingSlash")) {
        holds = !argument.empty() && (argument.back() == '/' || argument.back() == '\\');
    } else {
        // Not a fault: reading goes on after the call, and standing alone the empty value counts
        // as false.
        return result; // unknown: empty
    }
    // Given as text, so the result works both alone, through IsTrueText, and compared with 'true'.
    result.value = holds ? "true" : "false";
    return result;
}
