// Byte-order marks, a UTF-8 check and ICU's charset detector, in that order.
#include "coding/CodingDetector.h"

#include "coding/CodingConverter.h"
#include "platform/FileStream.h"
#include "platform/Utf8.h"

#include <unicode/ucsdet.h>
#include <unicode/uenum.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using enum TCodingId;

// The detector's names for the codings we offer. UTF-8 was ruled out before it
// is asked, and UTF-16 is taken only with its mark: the detector's guess of UTF-16
// for a short line of 8-bit text is noise. ISO-8859-1 text is shown as
// Windows-1252, which agrees with it on every printable byte and was what
// Windows editors wrote.
struct TDetectorName {
    const char* name;
    TCodingId id;
};

constexpr std::array kDetectorNames{
    TDetectorName{"windows-1250", ciWindows1250},
    TDetectorName{"windows-1251", ciWindows1251}, TDetectorName{"windows-1252", ciWindows1252},
    TDetectorName{"windows-1253", ciWindows1253}, TDetectorName{"windows-1254", ciWindows1254},
    TDetectorName{"windows-1255", ciWindows1255}, TDetectorName{"windows-1256", ciWindows1256},
    TDetectorName{"ISO-8859-1", ciWindows1252},   TDetectorName{"ISO-8859-2", ciIso8859_2},
    TDetectorName{"ISO-8859-5", ciIso8859_5},     TDetectorName{"ISO-8859-7", ciIso8859_7},
    TDetectorName{"ISO-8859-9", ciIso8859_9},     TDetectorName{"KOI8-R", ciKoi8R},
    TDetectorName{"GB18030", ciGb18030},          TDetectorName{"Big5", ciBig5},
    TDetectorName{"Shift_JIS", ciShiftJis},       TDetectorName{"EUC-JP", ciEucJp},
    TDetectorName{"EUC-KR", ciEucKr},
};

// Below this the detector is guessing.
constexpr std::int32_t kMinConfidence = 10;

struct TDetectorClose {
    void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

enum class TUtf8Check : std::uint8_t { ucInvalid, ucAscii, ucMultiByte };

// `cut`: the sample ends inside the file, so a sequence cut off there is no fault.
TUtf8Check CheckUtf8(std::string_view text, bool cut)
{
    bool multiByte = false;
    if (cut) {
        // A lead byte near the end whose sequence runs past the sample: a valid beginning
        // that only lacks the bytes after it.
        const std::size_t tail = std::min<std::size_t>(3, text.size());
        for (std::size_t back = 1; back <= tail; ++back) {
            const auto lead = static_cast<std::uint8_t>(text[text.size() - back]);
            if (lead < 0x80 || (lead >= 0xC0 && lead < 0xC2) || lead > 0xF4) {
                break;
            }
            if (lead >= 0xC2) {
                const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
                if (length > back) {
                    text.remove_suffix(back);
                    multiByte = true;
                }
                break;
            }
        }
    }
    bool seen = false;
    if (!Utf8::Valid(text, seen)) {
        return TUtf8Check::ucInvalid;
    }
    return multiByte || seen ? TUtf8Check::ucMultiByte : TUtf8Check::ucAscii;
}

// The detector's time grows with its input; this much text of a language is
// plenty to tell its code page.
constexpr std::size_t kMaxEvidence = 4 * 1024;

// Source code is mostly ASCII whatever its coding; the lines with 8-bit bytes
// (comments, strings) carry the evidence, so the detector sees only those.
std::string EightBitLines(std::string_view text)
{
    std::string lines;
    std::size_t start = 0;
    while (start < text.size() && lines.size() < kMaxEvidence) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(start, end - start);
        for (const char c : line) {
            if (static_cast<std::uint8_t>(c) >= 0x80) {
                lines.append(line);
                break;
            }
        }
        start = end;
    }
    return lines;
}

std::optional<TTextCoding> CodingOfDetectorName(const char* name)
{
    for (const TDetectorName& entry : kDetectorNames) {
        if (std::strcmp(entry.name, name) == 0) {
            return TTextCoding(entry.id);
        }
    }
    return std::nullopt;
}

// On a few bytes the detector may name a code page in which they form no text at
// all ("Grüße" as a Shift-JIS pair); a guess must read the evidence cleanly: no
// replacement character, and for the multi-byte codings no private-use one and
// a few characters of more than one byte, since any two 8-bit bytes may pair.
constexpr std::size_t kMinWideChars = 4;

bool ReadsCleanly(TTextCoding coding, std::string_view text)
{
    TCodingConverter converter{coding};
    TDecodedText shown;
    converter.Decode(text, shown);
    if (shown.Utf8.find("\xEF\xBF\xBD") != std::string::npos) {
        return false;
    }
    if (!coding.IsMultiByte()) {
        return true;
    }
    std::size_t wide = 0;
    for (std::size_t c = 0; c < shown.CharCount(); ++c) {
        const std::uint32_t at = shown.Utf8Starts[c];
        const auto lead = static_cast<std::uint8_t>(shown.Utf8[at]);
        const auto next = shown.Utf8Starts[c + 1] - at > 1 ? static_cast<std::uint8_t>(shown.Utf8[at + 1]) : 0;
        // U+E000..U+F8FF, the private-use area, is EE 80 80 .. EF A3 BF.
        if (lead == 0xEE || (lead == 0xEF && next < 0xA4)) {
            return false;
        }
        wide += shown.ByteStarts[c + 1] - shown.ByteStarts[c] > 1 ? 1 : 0;
    }
    return wide >= kMinWideChars;
}

// A detector per thread, opened once, asking only about codings we offer: the
// n-gram scans of the others (EBCDIC Arabic and Hebrew, UTF-32, …) would take
// most of its time.
UCharsetDetector* Detector()
{
    thread_local const std::unique_ptr<UCharsetDetector, TDetectorClose> detector = [] {
        UErrorCode error = U_ZERO_ERROR;
        std::unique_ptr<UCharsetDetector, TDetectorClose> opened(ucsdet_open(&error));
        if (U_FAILURE(error)) {
            return std::unique_ptr<UCharsetDetector, TDetectorClose>();
        }
        UEnumeration* const names = ucsdet_getAllDetectableCharsets(opened.get(), &error);
        std::vector<std::string> unwanted;
        while (const char* name = uenum_next(names, nullptr, &error)) {
            if (!CodingOfDetectorName(name)) {
                unwanted.emplace_back(name);
            }
        }
        uenum_close(names);
        for (const std::string& name : unwanted) {
            UErrorCode ignored = U_ZERO_ERROR;
            ucsdet_setDetectableCharset(opened.get(), name.c_str(), false, &ignored);
        }
        return opened;
    }();
    return detector.get();
}

std::optional<TTextCoding> AskDetector(std::string_view text)
{
    UCharsetDetector* const detector = Detector();
    if (detector == nullptr) {
        return std::nullopt;
    }
    UErrorCode error = U_ZERO_ERROR;
    ucsdet_setText(detector, text.data(), static_cast<std::int32_t>(text.size()), &error);
    std::int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector, &count, &error);
    if (U_FAILURE(error)) {
        return std::nullopt;
    }
    // Best first; the first one we support wins.
    for (std::int32_t i = 0; i < count; ++i) {
        const char* const name = ucsdet_getName(matches[i], &error);
        const std::int32_t confidence = ucsdet_getConfidence(matches[i], &error);
        if (U_FAILURE(error) || confidence < kMinConfidence) {
            return std::nullopt;
        }
        const auto coding = CodingOfDetectorName(name);
        if (coding && ReadsCleanly(*coding, text)) {
            return coding;
        }
    }
    return std::nullopt;
}

} // namespace

TCodingGuess DetectTextCoding(std::string_view text)
{
    const bool cut = text.size() > kCodingSampleSize;
    const std::string_view sample = text.substr(0, kCodingSampleSize);
    if (Utf8::StartsWithBom(sample)) {
        return {TTextCoding(ciUtf8), true};
    }
    if (StartsWith(sample, "\xFF\xFE")) {
        return {TTextCoding(ciUtf16Le), true};
    }
    if (StartsWith(sample, "\xFE\xFF")) {
        return {TTextCoding(ciUtf16Be), true};
    }
    switch (CheckUtf8(sample, cut)) {
    case TUtf8Check::ucMultiByte: return {TTextCoding(ciUtf8), true};
    case TUtf8Check::ucAscii: return {};
    case TUtf8Check::ucInvalid: break;
    }
    const std::string evidence = EightBitLines(sample);
    if (const auto coding = AskDetector(evidence)) {
        return {*coding, true};
    }
    return {};
}

std::string ReadCodingSample(const std::string& fileName)
{
    TFileStream input(fileName, TFileMode::fmOpenRead);
    std::string head(kCodingSampleSize, '\0');
    std::size_t filled = 0;
    while (filled < head.size()) {
        const std::size_t got = input.Read(head.data() + filled, head.size() - filled);
        if (got == 0) {
            break;
        }
        filled += got;
    }
    head.resize(filled);
    return head;
}
