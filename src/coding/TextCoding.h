// The code pages a document can be read in: names for settings and the menu, script groups.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Settings store a coding by Name(), never by this number: the order may change.
enum class TCodingId : std::uint8_t {
    ciWindows1252,
    ciUtf8,
    ciUtf16Le,
    ciUtf16Be,
    ciWindows1250,
    ciWindows1251,
    ciWindows1253,
    ciWindows1254,
    ciWindows1255,
    ciWindows1256,
    ciWindows1257,
    ciWindows1258,
    ciWindows874,
    ciCp866,
    ciKoi8R,
    ciKoi8U,
    ciIso8859_1,
    ciIso8859_2,
    ciIso8859_5,
    ciIso8859_7,
    ciIso8859_9,
    ciIso8859_15,
    ciGbk,
    ciGb18030,
    ciBig5,
    ciShiftJis,
    ciEucJp,
    ciEucKr,
};

// Script groups in the order a menu lists them.
enum class TCodingGroup : std::uint8_t {
    cgUnicode,
    cgWestern,
    cgCentralEuropean,
    cgCyrillic,
    cgGreek,
    cgTurkish,
    cgBaltic,
    cgHebrew,
    cgArabic,
    cgVietnamese,
    cgThai,
    cgChineseSimplified,
    cgChineseTraditional,
    cgJapanese,
    cgKorean,
};

// A coding as a small value: compare, copy and store it freely.
class TTextCoding {
public:
    constexpr TTextCoding() = default;
    constexpr explicit TTextCoding(TCodingId id) : m_id(id) {}

    constexpr TCodingId Id() const { return m_id; }
    // Lower-case name kept in settings files and taken by the command line ("windows-1251").
    std::string_view Name() const;
    // What the menu and the status bar show ("Kyrillisch (Windows-1251)").
    std::string_view DisplayName() const;
    // The short form for the status bar ("Windows-1251").
    std::string_view ShortName() const;
    TCodingGroup Group() const;
    // The converter name ICU knows it by.
    std::string_view IcuName() const;
    // A character may take more than one byte (the East Asian code pages, UTF-8, UTF-16).
    bool IsMultiByte() const;
    // UTF-16: lines cannot be split on its bytes, so the whole text is converted first.
    bool IsWide() const;

    friend constexpr bool operator==(TTextCoding a, TTextCoding b) = default;

private:
    TCodingId m_id = TCodingId::ciWindows1252;
};

// Every supported coding, Unicode first, then by group.
std::span<const TTextCoding> AllTextCodings();

// The German name of a script group ("Kyrillisch").
std::string_view CodingGroupName(TCodingGroup group);

// The coding with this name, ignoring case and treating '_' as '-'; a few common
// aliases ("cp1251", "sjis", "latin1") are taken too.
std::optional<TTextCoding> CodingFromName(std::string_view name);

constexpr TTextCoding kDefaultCoding{TCodingId::ciWindows1252};
constexpr TTextCoding kUtf8Coding{TCodingId::ciUtf8};

// Windows-1252 and UTF-8 are shown, copied and searched as the bytes they are; text in
// any other coding is converted to UTF-8 first.
constexpr bool IsReadAsIs(TTextCoding coding) { return coding == kDefaultCoding || coding == kUtf8Coding; }
