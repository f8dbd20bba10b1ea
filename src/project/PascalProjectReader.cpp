// The uses/contains reader for Pascal project sources.
#include "project/PascalProjectReader.h"

#include "project/PascalTokenWalk.h"
#include "walk/BytePath.h"

#include <cctype>

namespace {

// Clause words and names are accepted under either kind, so the parser compares their text and
// does not depend on how the scanner classes them.
bool IsWord(TPasTokenKind kind) { return kind == TPasTokenKind::tkIdentifier || kind == TPasTokenKind::tkKey; }

// The form name in a comment such as "{Form1}", "{Form1: TForm}" or "(*DataModule1*)".
std::string FormNameOf(std::string_view comment)
{
    if (comment.size() >= 2 && comment.front() == '{' && comment.back() == '}') {
        comment = comment.substr(1, comment.size() - 2);
    } else if (comment.size() >= 4 && comment.substr(0, 2) == "(*" && comment.substr(comment.size() - 2) == "*)") {
        comment = comment.substr(2, comment.size() - 4);
    } else {
        return {};
    }
    std::string name;
    std::size_t i = 0;
    while (i < comment.size() && comment[i] == ' ') {
        ++i;
    }
    // Stops at the first other character, so "{Form1: TForm}" gives "Form1". A comment that starts
    // with something else, after blanks, gives an empty name and so no form. The cast is needed
    // because isalnum is undefined for negative char values.
    while (i < comment.size() &&
           (std::isalnum(static_cast<unsigned char>(comment[i])) != 0 || comment[i] == '_' || comment[i] == '.')) {
        name += comment[i];
        ++i;
    }
    return name;
}

// A state machine fed one token at a time. Units are gathered in m_unit and packages in m_package,
// and each is moved into the project when its entry ends. Take returns false once the main block
// begins, which stops the walk.
class TUsesParser {
public:
    explicit TUsesParser(TProjectFile& project) : m_project(project) {}

    bool Take(TPasTokenKind kind, std::string_view text);

private:
    // For "Main in 'Main.pas' {Form1}, Utils;" the states run sName, sAfterName, sPath,
    // sAfterPath, where the comment is picked up; the comma leads back to sName and the semicolon
    // to sOutside.
    enum class TState { sOutside, sRequires, sName, sAfterName, sPath, sAfterPath };
    void Finish();
    void FinishPackage();

    TProjectFile& m_project;
    TState m_state = TState::sOutside;
    TProjectUnitRef m_unit;
    std::string m_package; // the required package being read, dotted names joined
};

void TUsesParser::FinishPackage()
{
    // A name ending in '.' was cut off before its next part and is dropped.
    if (!m_package.empty() && m_package.back() != '.') {
        m_project.requiredPackages.push_back(std::move(m_package));
    }
    m_package.clear();
}

void TUsesParser::Finish()
{
    if (!m_unit.unitName.empty()) {
        m_project.units.push_back(std::move(m_unit));
    }
    // The whole entry is reset, so no path or form name carries over to the next unit.
    m_unit = {};
}

bool TUsesParser::Take(TPasTokenKind kind, std::string_view text)
{
    // Directives and comments are handled before the state is looked at, so they can stand
    // anywhere in a clause without ending it. SplitDirective gives names in upper case, which
    // makes the plain comparison enough.
    if (kind == TPasTokenKind::tkDirective) {
        const TPascalDirective directive = SplitDirective(text);
        if ((directive.name == "I" || directive.name == "INCLUDE") && !directive.argument.empty()) {
            m_project.includes.push_back(directive.argument);
        }
        return true;
    }
    if (kind == TPasTokenKind::tkComment) {
        // Only a comment after the name or path counts, and the first one that yields a name wins.
        // One after the comma meets sName and is ignored.
        if ((m_state == TState::sAfterName || m_state == TState::sAfterPath) && m_unit.formName.empty()) {
            m_unit.formName = FormNameOf(text);
            m_unit.hasForm = !m_unit.formName.empty();
        }
        return true;
    }
    const bool word = IsWord(kind);
    if (m_state == TState::sRequires) {
        // Package names, comma-separated, up to the semicolon; anything else ends the clause.
        const bool clauseWord = word && (BytePath::EqualsIgnoreCase(text, "contains") ||
                                         BytePath::EqualsIgnoreCase(text, "uses") ||
                                         BytePath::EqualsIgnoreCase(text, "begin"));
        // A word is taken only at the start or after a dot: "vcl", ".", "db" become "vcl.db",
        // while a second word straight after "vcl" ends the clause.
        if (word && !clauseWord && (m_package.empty() || m_package.back() == '.')) {
            m_package += text;
            return true;
        }
        if (text == "." && !m_package.empty()) {
            m_package += '.';
            return true;
        }
        FinishPackage();
        if (text == ",") {
            return true;
        }
        // Unless it is a semicolon, the token goes on to the sOutside test below, so a "contains"
        // or "begin" right after an unfinished requires list still takes effect.
        m_state = TState::sOutside;
        if (text == ";") {
            return true;
        }
    }
    if (m_state == TState::sOutside) {
        if (word && (BytePath::EqualsIgnoreCase(text, "uses") || BytePath::EqualsIgnoreCase(text, "contains"))) {
            m_state = TState::sName;
        } else if (word && BytePath::EqualsIgnoreCase(text, "requires")) {
            m_state = TState::sRequires;
        } else if (word && BytePath::EqualsIgnoreCase(text, "begin")) {
            return false;
        }
        return true;
    }
    // A token that fits the state returns from its case; a break means the entry is over and the
    // token is judged as a separator below.
    switch (m_state) {
    case TState::sName:
        if (word) {
            m_unit.unitName += text;
            m_state = TState::sAfterName;
            return true;
        }
        break;
    case TState::sAfterName:
        if (text == ".") {
            m_unit.unitName += '.';
            // Back to sName so that the next word is appended: "System", ".", "Classes" make one
            // unit name.
            m_state = TState::sName;
            return true;
        }
        if (word && BytePath::EqualsIgnoreCase(text, "in")) {
            m_state = TState::sPath;
            return true;
        }
        break;
    case TState::sPath:
        if (kind == TPasTokenKind::tkString) {
            m_unit.fileName = PascalStringValue(text);
            m_state = TState::sAfterPath;
            return true;
        }
        break;
    default:
        break;
    }
    // A comma starts the next entry, a semicolon ends the clause; anything else is a
    // fault in the list, which ends it.
    Finish();
    if (text == ",") {
        m_state = TState::sName;
    } else {
        m_state = TState::sOutside;
        // A "begin" that breaks off a list must stop the reading just as it does outside a clause.
        if (word && BytePath::EqualsIgnoreCase(text, "begin")) {
            return false;
        }
    }
    return true;
}

} // namespace

TProjectFile ReadPascalProject(std::string_view source)
{
    TProjectFile project;
    TUsesParser parser(project);
    // The walk ends early when Take returns false. The semicolon sent after it closes an open
    // entry and changes nothing when no clause is open.
    WalkPascalTokens(source, [&parser](TPasTokenKind kind, std::string_view text) { return parser.Take(kind, text); });
    // Truncated after an entry: the entry still counts.
    parser.Take(TPasTokenKind::tkSymbol, ";");
    return project;
}
