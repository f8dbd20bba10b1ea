// The table behind each coding's names, group and width.
#include "coding/TextCoding.h"

#include <array>
#include <string>

namespace {

// Keeps one row per text coding and answers what TTextCoding asks about names, script group and
// byte width. The rows stand in menu order, not id order, so two more tables are derived from them
// at compile time: kInfoById leads from an id to its row, and kAll lists the codings in row order.
// The getters go from m_id through Info() to a row; CodingFromName goes the other way, from a
// spelling to an id, trying the rows first and the aliases second. The tables are constant, so no
// call depends on an earlier one.
struct TCodingInfo {
    TCodingId id;
    // Must be lower case with '-' as separator: CodingFromName normalises the name it is given but
    // compares this text as it stands.
    std::string_view name;
    std::string_view shortName;
    std::string_view displayName;
    // Can differ from the coding's own name: cp866 has "ibm-866" here, big5 "windows-950" and
    // shift-jis "windows-31j".
    std::string_view icuName;
    TCodingGroup group;
    bool multiByte;
};

using enum TCodingId;
using enum TCodingGroup;

// In menu order; the id indexes kInfoById below.
constexpr std::array kInfo{
    TCodingInfo{ciUtf8, "utf-8", "UTF-8", "Unicode (UTF-8)", "UTF-8", cgUnicode, true},
    TCodingInfo{ciUtf16Le, "utf-16le", "UTF-16 LE", "Unicode (UTF-16 LE)", "UTF-16LE", cgUnicode, true},
    TCodingInfo{ciUtf16Be, "utf-16be", "UTF-16 BE", "Unicode (UTF-16 BE)", "UTF-16BE", cgUnicode, true},
    TCodingInfo{ciWindows1252, "windows-1252", "Windows-1252", "Westeuropäisch (Windows-1252)", "windows-1252", cgWestern, false},
    TCodingInfo{ciIso8859_1, "iso-8859-1", "ISO-8859-1", "Westeuropäisch (ISO-8859-1)", "ISO-8859-1", cgWestern, false},
    TCodingInfo{ciIso8859_15, "iso-8859-15", "ISO-8859-15", "Westeuropäisch (ISO-8859-15)", "ISO-8859-15", cgWestern, false},
    TCodingInfo{ciWindows1250, "windows-1250", "Windows-1250", "Mitteleuropäisch (Windows-1250)", "windows-1250", cgCentralEuropean, false},
    TCodingInfo{ciIso8859_2, "iso-8859-2", "ISO-8859-2", "Mitteleuropäisch (ISO-8859-2)", "ISO-8859-2", cgCentralEuropean, false},
    TCodingInfo{ciWindows1251, "windows-1251", "Windows-1251", "Kyrillisch (Windows-1251)", "windows-1251", cgCyrillic, false},
    TCodingInfo{ciCp866, "cp866", "CP866", "Kyrillisch (DOS 866)", "ibm-866", cgCyrillic, false},
    TCodingInfo{ciKoi8R, "koi8-r", "KOI8-R", "Kyrillisch (KOI8-R)", "KOI8-R", cgCyrillic, false},
    TCodingInfo{ciKoi8U, "koi8-u", "KOI8-U", "Kyrillisch (KOI8-U)", "KOI8-U", cgCyrillic, false},
    TCodingInfo{ciIso8859_5, "iso-8859-5", "ISO-8859-5", "Kyrillisch (ISO-8859-5)", "ISO-8859-5", cgCyrillic, false},
    TCodingInfo{ciWindows1253, "windows-1253", "Windows-1253", "Griechisch (Windows-1253)", "windows-1253", cgGreek, false},
    TCodingInfo{ciIso8859_7, "iso-8859-7", "ISO-8859-7", "Griechisch (ISO-8859-7)", "ISO-8859-7", cgGreek, false},
    TCodingInfo{ciWindows1254, "windows-1254", "Windows-1254", "Türkisch (Windows-1254)", "windows-1254", cgTurkish, false},
    TCodingInfo{ciIso8859_9, "iso-8859-9", "ISO-8859-9", "Türkisch (ISO-8859-9)", "ISO-8859-9", cgTurkish, false},
    TCodingInfo{ciWindows1257, "windows-1257", "Windows-1257", "Baltisch (Windows-1257)", "windows-1257", cgBaltic, false},
    TCodingInfo{ciWindows1255, "windows-1255", "Windows-1255", "Hebräisch (Windows-1255)", "windows-1255", cgHebrew, false},
    TCodingInfo{ciWindows1256, "windows-1256", "Windows-1256", "Arabisch (Windows-1256)", "windows-1256", cgArabic, false},
    TCodingInfo{ciWindows1258, "windows-1258", "Windows-1258", "Vietnamesisch (Windows-1258)", "windows-1258", cgVietnamese, false},
    TCodingInfo{ciWindows874, "windows-874", "Windows-874", "Thailändisch (Windows-874)", "windows-874", cgThai, false},
    TCodingInfo{ciGbk, "gbk", "GBK", "Chinesisch vereinfacht (GBK)", "GBK", cgChineseSimplified, true},
    TCodingInfo{ciGb18030, "gb18030", "GB18030", "Chinesisch vereinfacht (GB18030)", "GB18030", cgChineseSimplified, true},
    TCodingInfo{ciBig5, "big5", "Big5", "Chinesisch traditionell (Big5)", "windows-950", cgChineseTraditional, true},
    TCodingInfo{ciShiftJis, "shift-jis", "Shift-JIS", "Japanisch (Shift-JIS)", "windows-31j", cgJapanese, true},
    TCodingInfo{ciEucJp, "euc-jp", "EUC-JP", "Japanisch (EUC-JP)", "EUC-JP", cgJapanese, true},
    TCodingInfo{ciEucKr, "euc-kr", "EUC-KR", "Koreanisch (EUC-KR)", "EUC-KR", cgKorean, true},
};

constexpr std::size_t kCodingCount = kInfo.size();

// Inverts kInfo: the slot of each id receives the number of its row. Windows-1252 has id 0 and
// stands in row 3, so byId[0] becomes 3. This relies on each id having exactly one row; a slot
// that no row fills would keep 0, which is the UTF-8 row.
constexpr std::array<std::size_t, kCodingCount> MakeInfoById()
{
    std::array<std::size_t, kCodingCount> byId{};
    for (std::size_t i = 0; i < kCodingCount; ++i) {
        // Runs at compile time, where an index past the array stops the build. An enumerator
        // inserted in the middle without a row pushes ciEucKr to 28, beyond the 28 slots, and is
        // caught this way; one appended after ciEucKr is not, so add its row in the same step.
        byId[static_cast<std::size_t>(kInfo[i].id)] = i;
    }
    return byId;
}

constexpr std::array kInfoById = MakeInfoById();

constexpr std::array<TTextCoding, kCodingCount> MakeAll()
{
    std::array<TTextCoding, kCodingCount> all{};
    for (std::size_t i = 0; i < kCodingCount; ++i) {
        all[i] = TTextCoding(kInfo[i].id);
    }
    return all;
}

// Has static storage, so the span that AllTextCodings returns stays valid for the whole run.
constexpr std::array kAll = MakeAll();

// There is no range check: the id must be an enumerator that has a row in kInfo.
const TCodingInfo& Info(TCodingId id) { return kInfo[kInfoById[static_cast<std::size_t>(id)]]; }

struct TAlias {
    std::string_view alias;
    TCodingId id;
};

constexpr std::array kAliases{
    TAlias{"utf8", ciUtf8},         TAlias{"cp1250", ciWindows1250}, TAlias{"cp1251", ciWindows1251},
    TAlias{"cp1252", ciWindows1252}, TAlias{"cp1253", ciWindows1253}, TAlias{"cp1254", ciWindows1254},
    TAlias{"cp1255", ciWindows1255}, TAlias{"cp1256", ciWindows1256}, TAlias{"cp1257", ciWindows1257},
    TAlias{"cp1258", ciWindows1258}, TAlias{"cp874", ciWindows874},   TAlias{"ibm866", ciCp866},
    TAlias{"latin1", ciIso8859_1},   TAlias{"latin2", ciIso8859_2},   TAlias{"latin9", ciIso8859_15},
    TAlias{"cp936", ciGbk},          TAlias{"cp950", ciBig5},         TAlias{"sjis", ciShiftJis},
    TAlias{"shift_jis", ciShiftJis}, TAlias{"cp932", ciShiftJis},     TAlias{"windows-31j", ciShiftJis},
    TAlias{"cp949", ciEucKr},
};

// Changes ASCII capitals and '_' whatever the locale and leaves other bytes alone: "Shift_JIS"
// becomes "shift-jis".
std::string NormalName(std::string_view name)
{
    std::string normal(name);
    for (char& c : normal) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (c == '_') {
            c = '-';
        }
    }
    return normal;
}

} // namespace

std::string_view TTextCoding::Name() const { return Info(m_id).name; }
std::string_view TTextCoding::DisplayName() const { return Info(m_id).displayName; }
std::string_view TTextCoding::ShortName() const { return Info(m_id).shortName; }
TCodingGroup TTextCoding::Group() const { return Info(m_id).group; }
std::string_view TTextCoding::IcuName() const { return Info(m_id).icuName; }
bool TTextCoding::IsMultiByte() const { return Info(m_id).multiByte; }
// Decided by the id because multiByte cannot tell: it is also true for UTF-8 and the East Asian
// codings.
bool TTextCoding::IsWide() const { return m_id == ciUtf16Le || m_id == ciUtf16Be; }

std::span<const TTextCoding> AllTextCodings() { return kAll; }

std::string_view CodingGroupName(TCodingGroup group)
{
    switch (group) {
    case cgUnicode: return "Unicode";
    case cgWestern: return "Westeuropäisch";
    case cgCentralEuropean: return "Mitteleuropäisch";
    case cgCyrillic: return "Kyrillisch";
    case cgGreek: return "Griechisch";
    case cgTurkish: return "Türkisch";
    case cgBaltic: return "Baltisch";
    case cgHebrew: return "Hebräisch";
    case cgArabic: return "Arabisch";
    case cgVietnamese: return "Vietnamesisch";
    case cgThai: return "Thailändisch";
    case cgChineseSimplified: return "Chinesisch vereinfacht";
    case cgChineseTraditional: return "Chinesisch traditionell";
    case cgJapanese: return "Japanisch";
    case cgKorean: return "Koreanisch";
    }
    // Reached only by a value that is no enumerator; the caller then gets an empty view.
    return {};
}

std::optional<TTextCoding> CodingFromName(std::string_view name)
{
    // Normalised once for both searches: "UTF_8" turns into "utf-8" and matches the first row,
    // while "Latin1" turns into "latin1", matches no row and is found among the aliases.
    const std::string normal = NormalName(name);
    for (const TCodingInfo& info : kInfo) {
        if (info.name == normal) {
            return TTextCoding(info.id);
        }
    }
    for (const TAlias& alias : kAliases) {
        // The alias is normalised too, since an entry may contain '_' while the name searched for
        // no longer can.
        if (NormalName(alias.alias) == normal) {
            return TTextCoding(alias.id);
        }
    }
    // An empty name also ends here, as no row or alias is empty.
    return std::nullopt;
}
