// The list of codings: every one opens in ICU, and names survive a settings round trip.
#include "coding/CodingConverter.h"
#include "coding/TextCoding.h"

#include <gtest/gtest.h>

#include <set>

// Checks the list of codings as a whole: names are unique and lead back to their coding, ICU can
// open each entry, and the order suits a grouped menu. The tests walk AllTextCodings, so a new
// entry is covered without further work, apart from the count.
TEST(TextCoding, EveryCodingOpensAndIsFoundByItsName)
{
    std::set<std::string_view> names;
    for (const TTextCoding coding : AllTextCodings()) {
        // insert reports false in second when the name was there already, which catches two
        // codings sharing a name.
        EXPECT_TRUE(names.insert(coding.Name()).second) << coding.Name();
        EXPECT_EQ(CodingFromName(coding.Name()), coding);
        EXPECT_FALSE(coding.DisplayName().empty());
        EXPECT_NO_THROW(TCodingConverter{coding}) << coding.IcuName();
    }
    // Has to be changed along with the list when a coding is added or removed.
    EXPECT_EQ(AllTextCodings().size(), 28U);
}

// An unknown or empty name gives an empty optional instead of falling back to a default.
TEST(TextCoding, NamesIgnoreCaseAndTakeAliases)
{
    const std::pair<const char*, TCodingId> cases[] = {
        {"Windows-1251", TCodingId::ciWindows1251}, {"SHIFT_JIS", TCodingId::ciShiftJis},
        {"cp932", TCodingId::ciShiftJis},           {"latin1", TCodingId::ciIso8859_1},
        {"UTF8", TCodingId::ciUtf8},                {"koi8_r", TCodingId::ciKoi8R},
    };
    for (const auto& [name, id] : cases) {
        EXPECT_EQ(CodingFromName(name), TTextCoding(id)) << name;
    }
    EXPECT_FALSE(CodingFromName("ebcdic").has_value());
    EXPECT_FALSE(CodingFromName("").has_value());
}

TEST(TextCoding, GroupsFollowMenuOrder)
{
    // The menu lists the codings in this order under one heading per group.
    TCodingGroup previous = TCodingGroup::cgUnicode;
    for (const TTextCoding coding : AllTextCodings()) {
        // Equal groups may follow each other, but a smaller one may not, so the enumerators'
        // values have to follow the menu order too.
        EXPECT_GE(coding.Group(), previous) << coding.Name();
        previous = coding.Group();
        EXPECT_FALSE(CodingGroupName(coding.Group()).empty());
    }
    EXPECT_EQ(kDefaultCoding.Name(), "windows-1252");
}
