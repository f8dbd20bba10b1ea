// Comparing two versions of a form: matching components, then their places, classes and properties.
#include "forms/FormDiff.h"

#include "platform/Win1252.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// What designers rewrite on their own when a form is opened at another size or resolution.
constexpr std::array<std::string_view, 8> kNoiseProperties = {
    "ExplicitLeft", "ExplicitTop", "ExplicitWidth", "ExplicitHeight",
    "PixelsPerInch", "DesignTimePPI", "TextHeight", "DesignSize",
};
// Binary data longer than this many hexadecimal digits is shown by its start and size.
constexpr std::size_t kMaxShownHexDigits = 32;

// Fills just the fields that several kinds of change share. The caller adds position, property and
// the old and new values where the kind has them; the rest keep their defaults.
TFormChange Change(TFormChangeKind kind, std::string path, std::string className = {}, std::string target = {})
{
    TFormChange change;
    change.kind = kind;
    change.path = std::move(path);
    change.className = std::move(className);
    change.target = std::move(target);
    return change;
}

// Compares the whole property path, so a listed name inside a collection item, such as
// "Columns[0].TextHeight", is not taken for noise.
bool IsNoise(std::string_view property)
{
    return std::any_of(kNoiseProperties.begin(), kNoiseProperties.end(),
                       [&](std::string_view noise) { return SameText(noise, property); });
}

// Writes a string as quoted runs with control characters between them as #code: a, CR, LF, b
// becomes 'a'#13#10'b'. `quoted` tells whether a run is open, and a quote inside the text is
// doubled.
void AppendQuoted(std::string& out, std::string_view text)
{
    bool quoted = false;
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test below as
        // control characters; the cast prevents that.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20) {
            if (quoted) {
                out += '\'';
                quoted = false;
            }
            out += '#';
            out += std::to_string(byte);
            continue;
        }
        if (!quoted) {
            out += '\'';
            quoted = true;
        }
        out += ch;
        if (ch == '\'') {
            out += '\'';
        }
    }
    // A text that ends in a control character has no open run and needs no closing quote. An empty
    // text never opened one, so it gets both quotes here.
    if (quoted || text.empty()) {
        out += text.empty() ? "''" : "'";
    }
}

// Declared ahead because the two call each other: an item holds property values, and a collection
// value holds items.
void AppendValueText(std::string& out, const TFormValue& value);

// Gives for instance "item [0] Width = 64; end", kept on one line so that a whole item fits into
// one change.
void AppendItemText(std::string& out, const TFormItem& item)
{
    out += "item";
    if (item.hasIndex) {
        out += " [" + std::to_string(item.index) + ']';
    }
    for (const TFormProperty& property : item.properties) {
        out += ' ' + property.name + " = ";
        AppendValueText(out, property.value);
        out += ';';
    }
    out += " end";
}

// Sets and lists share this and differ in their marks: [fsBold, fsItalic] against ('a' 'b').
// Without elements just the opening and closing marks remain.
void AppendElements(std::string& out, const std::vector<TFormValue>& elements, std::string_view open, std::string_view between,
                    std::string_view close)
{
    out += open;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        out += i > 0 ? between : "";
        AppendValueText(out, elements[i]);
    }
    out += close;
}

// Appends to `out` instead of returning a string, so that nested values build one text without a
// copy at each level.
void AppendValueText(std::string& out, const TFormValue& value)
{
    switch (value.kind) {
    case TFormValueKind::vkInteger:
    case TFormValueKind::vkFloat:
    case TFormValueKind::vkIdent:
        out += value.text;
        break;
    case TFormValueKind::vkString:
        AppendQuoted(out, value.text);
        break;
    case TFormValueKind::vkSet:
        AppendElements(out, value.elements, "[", ", ", "]");
        break;
    case TFormValueKind::vkList:
        AppendElements(out, value.elements, "(", " ", ")");
        break;
    case TFormValueKind::vkBinary:
        out += '{';
        if (value.text.size() <= kMaxShownHexDigits) {
            out += value.text;
        } else {
            // The text holds two digits to a byte: 40 digits show the first 32, then "… 20 bytes".
            out += value.text.substr(0, kMaxShownHexDigits) + "… " + std::to_string(value.text.size() / 2) + " bytes";
        }
        out += '}';
        break;
    case TFormValueKind::vkCollection:
        out += '<';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            out += i > 0 ? " " : "";
            AppendItemText(out, value.items[i]);
        }
        out += '>';
        break;
    }
}

bool Numeric(const TFormValue& value)
{
    return value.kind == TFormValueKind::vkInteger || value.kind == TFormValueKind::vkFloat;
}

// SameValue, SameElements and SameProperties are mutually recursive: lists lead back to SameValue,
// and collections reach it through the properties of their items.
bool SameValue(const TFormValue& a, const TFormValue& b);

bool SameElements(const std::vector<TFormValue>& a, const std::vector<TFormValue>& b)
{
    // The form of std::equal with both ends given also returns false when the lengths differ, so
    // neither list is read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameValue);
}

bool SameProperties(const std::vector<TFormProperty>& a, const std::vector<TFormProperty>& b);

bool SameValue(const TFormValue& a, const TFormValue& b)
{
    // A binary form stores a float as it computed it; the text form as it was typed.
    if (Numeric(a) && Numeric(b)) {
        if (a.kind == TFormValueKind::vkInteger && b.kind == TFormValueKind::vkInteger) {
            return a.integer == b.integer;
        }
        // The tolerance is relative: near 1000 it allows a difference of about 1e-9, and zero
        // equals nothing but zero. An integer and a float meet here too, through `number`. The
        // plain == comes first because equal infinities would give NaN in the subtraction.
        return a.number == b.number || std::fabs(a.number - b.number) <= 1e-12 * std::max(std::fabs(a.number), std::fabs(b.number));
    }
    if (a.kind != b.kind) {
        return false;
    }
    switch (a.kind) {
    case TFormValueKind::vkIdent:
    case TFormValueKind::vkBinary:
        return SameText(a.text, b.text);
    case TFormValueKind::vkSet: {
        // A set has no order.
        const auto sorted = [](const std::vector<TFormValue>& elements) {
            std::vector<std::string> names;
            names.reserve(elements.size());
            for (const TFormValue& e : elements) {
                names.push_back(Win1252::LowerCase(e.text));
            }
            std::sort(names.begin(), names.end());
            return names;
        };
        return sorted(a.elements) == sorted(b.elements);
    }
    case TFormValueKind::vkList:
        return SameElements(a.elements, b.elements);
    case TFormValueKind::vkCollection:
        return std::equal(a.items.begin(), a.items.end(), b.items.begin(), b.items.end(), [](const TFormItem& x, const TFormItem& y) {
            return x.hasIndex == y.hasIndex && x.index == y.index && SameProperties(x.properties, y.properties);
        });
    default:
        // Numbers were dealt with above, so of the kinds AppendValueText knows just strings arrive
        // here. They must agree exactly, case included.
        return a.text == b.text;
    }
}

// Properties compared by name, in any order; the last of a repeated name counts, as when the form is loaded.
using TPropertyIndex = std::unordered_map<std::string, const TFormValue*>;

// The index points into `properties`, which must outlive it and stay unchanged. CompareProperties
// also relies on these addresses to tell which of several equal names was kept.
TPropertyIndex IndexProperties(const std::vector<TFormProperty>& properties)
{
    TPropertyIndex index;
    index.reserve(properties.size());
    for (const TFormProperty& property : properties) {
        index[Win1252::LowerCase(property.name)] = &property.value;
    }
    return index;
}

bool SameProperties(const std::vector<TFormProperty>& a, const std::vector<TFormProperty>& b)
{
    const TPropertyIndex left = IndexProperties(a);
    const TPropertyIndex right = IndexProperties(b);
    // With equal counts, finding each left name on the right proves that the right has no extra
    // names, so one pass is enough.
    if (left.size() != right.size()) {
        return false;
    }
    return std::all_of(left.begin(), left.end(), [&](const auto& entry) {
        const auto other = right.find(entry.first);
        return other != right.end() && SameValue(*entry.second, *other->second);
    });
}

std::string ValueText(const TFormValue& value)
{
    std::string text;
    AppendValueText(text, value);
    return text;
}

// What a component is called in a path: its name, or "<TClass>" ("<TClass 2>" for the second
// unnamed one of that class under one parent).
std::vector<std::string> OwnNames(const TFormTree& tree)
{
    std::vector<std::string> names(tree.objects.size());
    std::unordered_map<std::string, int> unnamed; // parent and class → how many so far
    for (std::size_t i = 0; i < tree.objects.size(); ++i) {
        const TFormObject& object = tree.objects[i];
        if (!object.name.empty()) {
            names[i] = object.name;
            continue;
        }
        // The parent's index is part of the counter's key, so numbering starts anew under each
        // parent. Two nameless TLabel under object 3 both count on "3:tlabel" and become
        // "<TLabel>" and "<TLabel 2>".
        const int ordinal = ++unnamed[std::to_string(object.parent) + ':' + Win1252::LowerCase(object.className)];
        names[i] = '<' + object.className + (ordinal > 1 ? ' ' + std::to_string(ordinal) : std::string()) + '>';
    }
    return names;
}

// A path names at most this many components: the root, "…", then the innermost ones. Deeper
// trees would make every line as long as the tree is deep.
constexpr std::size_t kMaxPathComponents = 64;

// Climbs from the component to its root, then writes the chain backwards, since chain[0] is the
// component itself and the last entry the root.
std::string PathOf(const TFormTree& tree, const std::vector<std::string>& names, int object)
{
    std::vector<int> chain;
    for (int at = object; at >= 0; at = tree.objects[static_cast<std::size_t>(at)].parent) {
        chain.push_back(at);
    }
    std::string path;
    // Two of the 64 places go to the root and the "…". For a chain of 100, i = 99 is the root, 98
    // down to 62 are skipped, and 61 down to 0 give the 62 innermost names.
    const std::size_t innermost = kMaxPathComponents - 2;
    for (std::size_t i = chain.size(); i-- > 0;) {
        if (chain.size() > kMaxPathComponents && i + 1 < chain.size() && i >= innermost) {
            // The gap is marked once, at the last skipped place, just before the innermost names
            // follow.
            if (i == innermost) {
                path += ".…";
            }
            continue;
        }
        path += (path.empty() ? "" : ".") + names[static_cast<std::size_t>(chain[i])];
    }
    return path;
}

// Matching keys of both forms, each kept once: a key is a number, and a key made from a
// parent's key holds that number, so keys stay short in any depth.
class TKeys {
public:
    // The next number is the count of keys so far. try_emplace leaves a known key with its old
    // number, so equal texts get equal numbers whichever form asks.
    int Of(std::string key) { return m_ids.try_emplace(std::move(key), static_cast<int>(m_ids.size())).first->second; }

private:
    std::unordered_map<std::string, int> m_ids;
};

// Per component of one form, the key it is matched by: its name where the name is unique, else
// its parent's key and its own name (its turn among equal ones); the root's is the same in any form.
std::vector<int> MatchKeys(const TFormTree& tree, const std::vector<std::string>& names, TKeys& keys)
{
    // Counted in lower case over the whole form before any key is made, because a name's
    // uniqueness is not known until the last component has been seen.
    std::unordered_map<std::string, int> nameCount;
    for (const TFormObject& object : tree.objects) {
        if (!object.name.empty()) {
            ++nameCount[Win1252::LowerCase(object.name)];
        }
    }
    std::vector<int> result(tree.objects.size(), -1);
    std::unordered_map<int, int> seen;
    // Parents come first, so a parent's key is known when its children get theirs.
    for (std::size_t i = 0; i < tree.objects.size(); ++i) {
        const TFormObject& object = tree.objects[i];
        const std::string lowerName = Win1252::LowerCase(object.name);
        int key = 0;
        if (object.parent < 0) {
            key = keys.Of("\x01root");
        } else if (!object.name.empty() && nameCount[lowerName] == 1) {
            key = keys.Of('n' + lowerName);
        } else {
            key = keys.Of(std::to_string(result[static_cast<std::size_t>(object.parent)]) + '/' + Win1252::LowerCase(names[i]));
        }
        // A name repeated under one parent: each by its turn.
        if (const int repeated = seen[key]++; repeated > 0) {
            key = keys.Of(std::to_string(key) + '#' + std::to_string(repeated));
        }
        result[i] = key;
    }
    return result;
}

// What identifies a component apart from its name: class and properties, as text.
std::string Signature(const TFormObject& object)
{
    std::vector<std::pair<std::string, std::string>> properties;
    properties.reserve(object.properties.size());
    for (const TFormProperty& property : object.properties) {
        properties.emplace_back(Win1252::LowerCase(property.name), ValueText(property.value));
    }
    std::sort(properties.begin(), properties.end());
    std::string signature = Win1252::LowerCase(object.className);
    for (const auto& [name, value] : properties) {
        signature += '\n' + name + '=' + value;
    }
    return signature;
}

// The positions of the longest increasing run of values, taken in order (patience sorting).
std::vector<bool> InLongestIncreasing(const std::vector<int>& values)
{
    std::vector<int> tails;     // index into values of the smallest tail of each run length
    std::vector<int> previous(values.size(), -1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The tails' values increase with the run length, which allows a binary search. It finds
        // the first tail not smaller than the value, the one this value replaces.
        const auto at = std::lower_bound(tails.begin(), tails.end(), values[i],
                                         [&](int tail, int value) { return values[static_cast<std::size_t>(tail)] < value; });
        // Links to the tail of the run one shorter, which this value extends. It has to be read
        // before push_back, which may move the vector and invalidate `at`.
        previous[i] = at == tails.begin() ? -1 : *(at - 1);
        if (at == tails.end()) {
            tails.push_back(static_cast<int>(i));
        } else {
            *at = static_cast<int>(i);
        }
    }
    std::vector<bool> kept(values.size(), false);
    // The last tail ends a longest run; the links lead back from it to the run's first element,
    // whose link is -1.
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[static_cast<std::size_t>(i)]) {
        kept[static_cast<std::size_t>(i)] = true;
    }
    return kept;
}

// Does one comparison. Match pairs components by key, MatchRenamed pairs leftovers by content, and
// FindReordered reads the finished pairs; after that the changes are collected in m_changes.
// m_newOf and m_oldOf mirror each other and must be set together. Both trees and the options are
// held by reference and must outlive the object.
class TFormDiffer {
public:
    TFormDiffer(const TFormTree& oldForm, const TFormTree& newForm, const TFormDiffOptions& options)
        : m_old(oldForm), m_new(newForm), m_options(options), m_oldNames(OwnNames(oldForm)), m_newNames(OwnNames(newForm))
    {
    }

    std::vector<TFormChange> Run();

private:
    const TFormObject& Old(int i) const { return m_old.objects[static_cast<std::size_t>(i)]; }
    const TFormObject& New(int i) const { return m_new.objects[static_cast<std::size_t>(i)]; }
    std::string OldPath(int i) const { return PathOf(m_old, m_oldNames, i); }
    std::string NewPath(int i) const { return PathOf(m_new, m_newNames, i); }

    void Match();
    void MatchRenamed();
    void FindReordered();
    void CompareObject(int newObject);
    // The path of the new form's component being compared, made only when a change names it.
    const std::string& CurrentPath();
    void CompareProperties(const std::string& prefix, const std::vector<TFormProperty>& before,
                           const std::vector<TFormProperty>& after);
    void PropertyChange(std::string property, const TFormValue* before, const TFormValue* after);
    bool ScaledClientSize(std::string_view property, const TFormValue* before, const TFormValue* after) const;

    const TFormTree& m_old;
    const TFormTree& m_new;
    const TFormDiffOptions& m_options;
    std::vector<std::string> m_oldNames;
    std::vector<std::string> m_newNames;
    std::vector<int> m_newOf;      // per old object, its match in the new form or -1
    std::vector<int> m_oldOf;      // per new object, its match in the old form or -1
    std::vector<int> m_reordered;  // per new object, its new place among its siblings (from 1) or 0
    double m_scale = 1;            // the new PixelsPerInch over the old, when both forms say
    std::vector<TFormChange> m_changes;
    // The new form's component that CompareObject is working on; CurrentPath builds its path from
    // this index.
    int m_current = -1;
    // Empty until a change needs the path, and emptied again for each component, since it belongs
    // to m_current.
    std::optional<std::string> m_currentPath;
};

// The steps build on each other: renames are sought among what Match left over, and new places
// need the final pairs. Meant for one call, as the result is moved out of m_changes.
std::vector<TFormChange> TFormDiffer::Run()
{
    Match();
    MatchRenamed();
    FindReordered();
    if (!m_old.Empty() && !m_new.Empty() && !m_options.all) {
        // When both forms give both properties, DesignTimePPI decides, being the later one. A
        // change from 96 to 144 gives a scale of 1.5; the test for a positive old value keeps the
        // division defined.
        for (const std::string_view name : {"PixelsPerInch", "DesignTimePPI"}) {
            const TFormValue* before = Old(0).Find(name);
            const TFormValue* after = New(0).Find(name);
            if (before != nullptr && after != nullptr && Numeric(*before) && Numeric(*after) && before->number > 0) {
                m_scale = after->number / before->number;
            }
        }
    }
    // Each component of a removed branch gets its own entry, not just the branch's top.
    for (std::size_t i = 0; i < m_old.objects.size(); ++i) {
        if (m_newOf[i] < 0) {
            m_changes.push_back(Change(TFormChangeKind::fcRemoved, OldPath(static_cast<int>(i)), m_old.objects[i].className));
        }
    }
    for (std::size_t i = 0; i < m_new.objects.size(); ++i) {
        CompareObject(static_cast<int>(i));
    }
    return std::move(m_changes);
}

void TFormDiffer::Match()
{
    m_newOf.assign(m_old.objects.size(), -1);
    m_oldOf.assign(m_new.objects.size(), -1);
    // One set of keys serves both forms; with two sets the same number could stand for different
    // components.
    TKeys keys;
    const std::vector<int> oldKeys = MatchKeys(m_old, m_oldNames, keys);
    const std::vector<int> newKeys = MatchKeys(m_new, m_newNames, keys);
    std::unordered_map<int, int> newByKey;
    newByKey.reserve(newKeys.size());
    for (std::size_t i = 0; i < newKeys.size(); ++i) {
        newByKey.emplace(newKeys[i], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
        const auto found = newByKey.find(oldKeys[i]);
        if (found != newByKey.end()) {
            m_newOf[i] = found->second;
            m_oldOf[static_cast<std::size_t>(found->second)] = static_cast<int>(i);
        }
    }
}

// Pairs named components whose name found no partner but whose signature is equal. Nameless ones
// are left out on both sides, as they have no name to change.
void TFormDiffer::MatchRenamed()
{
    // Leftovers of the new form by what they are, and by that under their parent; each list is
    // taken from the front, so many equal leftovers cost no more than a few.
    struct TCandidates {
        std::vector<int> objects;
        std::size_t next = 0;
    };
    std::unordered_map<std::string, TCandidates> bySignature;
    std::unordered_map<std::string, TCandidates> byParent;
    const auto underParent = [](const std::string& signature, int parent) { return std::to_string(parent) + '\n' + signature; };
    for (std::size_t i = 0; i < m_new.objects.size(); ++i) {
        if (m_oldOf[i] < 0 && !m_new.objects[i].name.empty()) {
            const std::string signature = Signature(m_new.objects[i]);
            bySignature[signature].objects.push_back(static_cast<int>(i));
            // Each leftover stands in both maps, so one taken through the first must be recognized
            // as taken in the second. That is what the check of m_oldOf in `take` is for.
            byParent[underParent(signature, m_new.objects[i].parent)].objects.push_back(static_cast<int>(i));
        }
    }
    // Without leftovers in the new form nothing can be paired, and the signatures of the old ones
    // need not be built.
    if (bySignature.empty()) {
        return;
    }
    // Returns the first free candidate or -1, but does not mark it. The caller does so by setting
    // m_oldOf, and the next call then steps over it. `next` only moves forward, so taken entries
    // are not walked again.
    const auto take = [&](std::unordered_map<std::string, TCandidates>& map, const std::string& key) {
        const auto found = map.find(key);
        if (found == map.end()) {
            return -1;
        }
        TCandidates& candidates = found->second;
        while (candidates.next < candidates.objects.size() && m_oldOf[static_cast<std::size_t>(candidates.objects[candidates.next])] >= 0) {
            ++candidates.next;
        }
        return candidates.next < candidates.objects.size() ? candidates.objects[candidates.next] : -1;
    };
    for (std::size_t i = 0; i < m_old.objects.size(); ++i) {
        if (m_newOf[i] >= 0 || m_old.objects[i].name.empty()) {
            continue;
        }
        const std::string signature = Signature(m_old.objects[i]);
        // Among equals, the one that stayed under the same parent.
        const int parent = m_old.objects[i].parent;
        // Parents stand before their children, so a parent renamed in an earlier turn of this loop
        // already has its match here, and its renamed children are found under it.
        const int parentNow = parent < 0 ? -1 : m_newOf[static_cast<std::size_t>(parent)];
        int pick = parentNow >= 0 ? take(byParent, underParent(signature, parentNow)) : -1;
        if (pick < 0) {
            // No equal left under the old parent: one from elsewhere in the form is accepted,
            // which CompareObject then reports as renamed and moved.
            pick = take(bySignature, signature);
        }
        if (pick >= 0) {
            m_newOf[i] = pick;
            m_oldOf[static_cast<std::size_t>(pick)] = static_cast<int>(i);
        }
    }
}

// Reports as few siblings as possible: the longest run still in its old order counts as unmoved.
// If A B C D becomes D A B C, the old order reads 3, 0, 1, 2; A, B and C are kept, and D alone
// gets its new place, 1.
void TFormDiffer::FindReordered()
{
    m_reordered.assign(m_new.objects.size(), 0);
    std::vector<int> siblings;
    std::vector<int> places;
    std::vector<int> oldPlaces;
    for (std::size_t parent = 0; parent < m_new.objects.size(); ++parent) {
        const int oldParent = m_oldOf[parent];
        if (oldParent < 0) {
            continue;
        }
        // The children that were under this parent before as well, with their old places.
        siblings.clear();
        places.clear();
        oldPlaces.clear();
        const std::vector<int>& children = m_new.objects[parent].children;
        for (std::size_t place = 0; place < children.size(); ++place) {
            const int child = children[place];
            const int before = m_oldOf[static_cast<std::size_t>(child)];
            // A child that came from another parent is left out; CompareObject reports it as
            // moved, not as reordered.
            if (before >= 0 && Old(before).parent == oldParent) {
                siblings.push_back(child);
                // The place counts among all children of the new parent, added and moved ones
                // included, because that is where the reader will find it.
                places.push_back(static_cast<int>(place) + 1);
                oldPlaces.push_back(before); // objects are stored in file order: their index orders siblings
            }
        }
        const std::vector<bool> kept = InLongestIncreasing(oldPlaces);
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            if (!kept[i]) {
                m_reordered[static_cast<std::size_t>(siblings[i])] = places[i];
            }
        }
    }
}

// Adds the changes of one component in the order the header promises. An added component gives a
// single entry, without a list of its properties.
void TFormDiffer::CompareObject(int newObject)
{
    const std::size_t n = static_cast<std::size_t>(newObject);
    const TFormObject& after = New(newObject);
    m_current = newObject;
    m_currentPath.reset();
    const int oldObject = m_oldOf[n];
    if (oldObject < 0) {
        m_changes.push_back(Change(TFormChangeKind::fcAdded, CurrentPath(), after.className));
        return;
    }
    const TFormObject& before = Old(oldObject);
    // Keys are made in lower case, so "edit1" and "Edit1" are matched by name; this exact
    // comparison still reports the change of spelling as a rename.
    if (before.name != after.name) {
        m_changes.push_back(Change(TFormChangeKind::fcRenamed, OldPath(oldObject), after.className, CurrentPath()));
    }
    // -1 when the old parent has no match. A component that survives the removal of its parent
    // therefore counts as moved. A root of the new form never does, having no parent to name.
    const int oldParentNow = before.parent < 0 ? -1 : m_newOf[static_cast<std::size_t>(before.parent)];
    if (after.parent >= 0 && oldParentNow != after.parent) {
        m_changes.push_back(Change(TFormChangeKind::fcMoved, OldPath(oldObject), after.className, NewPath(after.parent)));
    } else if (m_reordered[n] > 0) {
        TFormChange change = Change(TFormChangeKind::fcReordered, CurrentPath(), after.className, NewPath(after.parent));
        change.position = m_reordered[n];
        m_changes.push_back(std::move(change));
    }
    if (!SameText(before.className, after.className)) {
        TFormChange change = Change(TFormChangeKind::fcClass, CurrentPath(), after.className);
        change.hasOld = change.hasNew = true;
        change.oldValue = before.className;
        change.newValue = after.className;
        m_changes.push_back(std::move(change));
    }
    CompareProperties({}, before.properties, after.properties);
}

// The returned reference holds until CompareObject turns to the next component and resets the
// path.
const std::string& TFormDiffer::CurrentPath()
{
    if (!m_currentPath) {
        m_currentPath = NewPath(m_current);
    }
    return *m_currentPath;
}

// Reports in the order of the new properties, then those that are gone, in the old order. `prefix`
// leads to nested properties: "Columns[0]." and Width give "Columns[0].Width".
void TFormDiffer::CompareProperties(const std::string& prefix, const std::vector<TFormProperty>& before,
                                    const std::vector<TFormProperty>& after)
{
    const TPropertyIndex oldValues = IndexProperties(before);
    const TPropertyIndex newValues = IndexProperties(after);
    for (const TFormProperty& property : after) {
        const TFormValue* now = newValues.at(Win1252::LowerCase(property.name));
        // The index points at the last value of a name, so comparing addresses singles it out.
        // Without this, a name written twice would be reported twice.
        if (now != &property.value) {
            continue; // a repeated name: its last value counts
        }
        const auto old = oldValues.find(Win1252::LowerCase(property.name));
        const TFormValue* was = old == oldValues.end() ? nullptr : old->second;
        if (was != nullptr && was->kind == TFormValueKind::vkCollection && now->kind == TFormValueKind::vkCollection) {
            // Item by item, so one changed column shows as that column's property.
            const std::size_t common = std::min(was->items.size(), now->items.size());
            for (std::size_t i = 0; i < common; ++i) {
                CompareProperties(prefix + property.name + '[' + std::to_string(i) + "].", was->items[i].properties,
                                  now->items[i].properties);
            }
            // Items beyond the shorter collection exist on one side; the other side is passed as
            // null. Going from 2 to 3 columns reports "Columns[2]" with no old value.
            for (std::size_t i = common; i < std::max(was->items.size(), now->items.size()); ++i) {
                // PropertyChange takes values, not items, so the item is wrapped in a collection
                // of one and printed as "<item … end>".
                TFormValue item;
                item.kind = TFormValueKind::vkCollection;
                item.items.push_back(i < was->items.size() ? was->items[i] : now->items[i]);
                PropertyChange(prefix + property.name + '[' + std::to_string(i) + ']', i < was->items.size() ? &item : nullptr,
                               i < now->items.size() ? &item : nullptr);
            }
            continue;
        }
        if (was == nullptr || !SameValue(*was, *now)) {
            PropertyChange(prefix + property.name, was, now);
        }
    }
    for (const TFormProperty& property : before) {
        const std::string name = Win1252::LowerCase(property.name);
        // The address test again picks the last of a repeated name. Names still present in the new
        // form were handled in the loop above.
        if (oldValues.at(name) == &property.value && !newValues.contains(name)) {
            PropertyChange(prefix + property.name, &property.value, nullptr);
        }
    }
}

// With a scale of 1.5, a ClientWidth of 401 gives 601.5, rounded to 602, so 601 to 603 pass as
// mere scaling.
bool TFormDiffer::ScaledClientSize(std::string_view property, const TFormValue* before, const TFormValue* after) const
{
    // A scale of 1 means that the resolution stayed the same or is not known from both forms; a
    // changed client size is then a real change.
    if (m_scale == 1 || before == nullptr || after == nullptr || !Numeric(*before) || !Numeric(*after)) {
        return false;
    }
    if (!SameText(property, "ClientWidth") && !SameText(property, "ClientHeight")) {
        return false;
    }
    // Scaling rounds; a pixel either way is still only the scaling.
    return std::fabs(after->number - std::round(before->number * m_scale)) <= 1;
}

// A null pointer means the property is missing on that side. The noise filter sits here, where
// both loops of CompareProperties and the extra items come through.
void TFormDiffer::PropertyChange(std::string property, const TFormValue* before, const TFormValue* after)
{
    // Must come before CurrentPath is called, so that a component with nothing but noise never has
    // its path built.
    if (!m_options.all && (IsNoise(property) || ScaledClientSize(property, before, after))) {
        return;
    }
    TFormChange change = Change(TFormChangeKind::fcProperty, CurrentPath());
    change.property = std::move(property);
    change.hasOld = before != nullptr;
    change.hasNew = after != nullptr;
    if (before != nullptr) {
        change.oldValue = ValueText(*before);
    }
    if (after != nullptr) {
        change.newValue = ValueText(*after);
    }
    m_changes.push_back(std::move(change));
}

} // namespace

// The differ lives just for this expression, so the references it keeps cannot outlast the
// arguments, not even a defaulted `options`.
std::vector<TFormChange> DiffForms(const TFormTree& oldForm, const TFormTree& newForm, const TFormDiffOptions& options)
{
    return TFormDiffer(oldForm, newForm, options).Run();
}

std::string FormValueText(const TFormValue& value) { return ValueText(value); }

std::string FormChangeLine(const TFormChange& change)
{
    switch (change.kind) {
    case TFormChangeKind::fcRemoved:
        return "- " + change.path + " (" + change.className + ')';
    case TFormChangeKind::fcAdded:
        return "+ " + change.path + " (" + change.className + ')';
    case TFormChangeKind::fcRenamed:
        return "* " + change.path + " renamed to " + change.target;
    case TFormChangeKind::fcMoved:
        return "> " + change.path + " moved to " + change.target;
    case TFormChangeKind::fcReordered:
        return "> " + change.path + " moved to place " + std::to_string(change.position) + " in " + change.target;
    case TFormChangeKind::fcClass:
        return "~ " + change.path + " class: " + change.oldValue + " → " + change.newValue;
    case TFormChangeKind::fcProperty:
        break;
    }
    // hasOld and hasNew decide, not an empty text: a missing property reads (none), while an empty
    // string was already written as ''.
    return "~ " + change.path + '.' + change.property + ": " + (change.hasOld ? change.oldValue : "(none)") + " → " +
           (change.hasNew ? change.newValue : "(none)");
}
