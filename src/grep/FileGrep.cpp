// Searching one file: read in chunks, lines split as the document splits them, binary forms as their text.
#include "grep/FileGrep.h"

#include "documents/FormStream.h"
#include "grep/LineBreaks.h"
#include "grep/MatchLineStates.h"
#include "grep/MemoryBudget.h"
#include "platform/Exceptions.h"
#include "platform/HandleStream.h"
#include "platform/MemoryStream.h"
#include "platform/SystemReason.h"
#include "walk/BytePath.h"
#include "walk/FileKind.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunk = 256u << 10;
// Binary detection looks at this much of the start, as ripgrep does.
constexpr std::size_t kBinaryProbe = 8u << 10;
// A binary form's text may take this many bytes per byte of the form, and at least
// kMinFormText, out of the memory budget; real forms come to about two.
constexpr std::size_t kFormTextPerByte = 8;
constexpr std::size_t kMinFormText = 1u << 20;
constexpr unsigned char kResourceHeaderStart = 0xFF;

constexpr std::string_view SUnreadable = "nicht lesbar";
constexpr std::string_view SBinary = "Binärdatei";
constexpr std::string_view SBrokenForm = "Formular nicht lesbar";
constexpr std::string_view SNotRegular = "keine gewöhnliche Datei";
constexpr std::string_view STooCostly = "Ausdruck zu aufwendig";
constexpr std::string_view STooLarge = "zu groß";
constexpr std::string_view SOutOfMemory = "Speicher erschöpft";

// Thrown by TCappedMemoryStream: the text outgrew what its lease allows.
class ETextTooLarge : public std::exception {
public:
    const char* what() const noexcept override { return "text too large"; }
};

// A memory stream that refuses to grow past a limit.
class TCappedMemoryStream : public TMemoryStream {
public:
    explicit TCappedMemoryStream(std::size_t limit) : m_limit(limit) {}

    std::size_t Write(const void* buffer, std::size_t count) override
    {
        const auto position = static_cast<std::size_t>(Position());
        if (count > m_limit || position > m_limit - count) {
            throw ETextTooLarge();
        }
        return TMemoryStream::Write(buffer, count);
    }

private:
    std::size_t m_limit;
};

std::string WithReason(std::string_view status, int error)
{
    return std::string(status) + ": " + SystemReason(error);
}

// Fills buffer[filled, size) as far as the file goes; false on a read error (errno kept).
// `left`: the bytes the file had when opened, 0 when unknown. Once they are read the file
// is taken as ended, which saves the read that would return nothing.
bool ReadSome(int fd, std::vector<char>& buffer, std::size_t& filled, bool& atEnd, std::uint64_t& left)
{
    while (filled < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            atEnd = true;
            return true;
        }
        filled += static_cast<std::size_t>(got);
        if (left != 0) {
            left -= std::min<std::uint64_t>(left, static_cast<std::uint64_t>(got));
            if (left == 0) {
                atEnd = true;
                return true;
            }
        }
    }
    return true;
}

class TFdCloser {
public:
    explicit TFdCloser(int fd) : m_fd(fd) {}
    TFdCloser(const TFdCloser&) = delete;
    TFdCloser& operator=(const TFdCloser&) = delete;
    ~TFdCloser() { ::close(m_fd); }

private:
    int m_fd;
};

} // namespace

std::string_view GrepFileStatusText(TGrepFileStatus status)
{
    switch (status) {
    case TGrepFileStatus::gfsSearched:
        return {};
    case TGrepFileStatus::gfsBinary:
        return SBinary;
    case TGrepFileStatus::gfsUnreadable:
        return SUnreadable;
    case TGrepFileStatus::gfsBrokenForm:
        return SBrokenForm;
    case TGrepFileStatus::gfsNotRegular:
        return SNotRegular;
    case TGrepFileStatus::gfsTooCostly:
        return STooCostly;
    case TGrepFileStatus::gfsTooLarge:
        return STooLarge;
    case TGrepFileStatus::gfsOutOfMemory:
        return SOutOfMemory;
    }
    return {};
}

TFileGrep::TFileGrep(TLineMatcher& matcher, std::size_t maxStored, bool lineStates)
    : m_matcher(matcher),
      m_maxStored(maxStored),
      m_lineStates(lineStates ? std::make_unique<TMatchLineStates>() : nullptr),
      m_budget(TMemoryBudget::Shared().get())
{
}

TFileGrep::~TFileGrep() = default;

void TFileGrep::SetMemoryBudget(TMemoryBudget& budget, std::stop_token stop)
{
    m_budget = &budget;
    m_stop = std::move(stop);
}

void TFileGrep::Begin(TGrepFileResult& result)
{
    result.status = TGrepFileStatus::gfsSearched;
    result.reason.clear();
    result.convertedForm = false;
    result.matchCount = 0;
    result.lines.clear();
    result.matches.clear();
    result.lineStates.clear();
    m_result = &result;
    m_atEnd = true;
    m_line = 1;
    m_columnBase = 0;
}

void TFileGrep::SearchText(std::string_view text, TGrepFileResult& result, TDocumentKind kind)
{
    Begin(result);
    try {
        ScanRegion(text, false);
    } catch (const EGrepLimit&) {
        result.status = TGrepFileStatus::gfsTooCostly;
        result.reason = STooCostly;
    }
    m_result = nullptr;
    if (m_lineStates != nullptr && !result.lines.empty()) {
        TMemoryStream stream(text);
        AddLineStates(stream, kind, result);
    }
}

void TFileGrep::AddLineStates(TStream& text, TDocumentKind kind, TGrepFileResult& result)
{
    if (m_lineStates != nullptr && !result.lines.empty()) {
        m_lineStates->Fill(text, kind, result);
    }
}

void TFileGrep::Search(const std::string& path, TGrepFileResult& result)
{
    Begin(result);
    // A file is the unit of work: whatever its search raises is its status, and the
    // next file is searched as if nothing happened.
    TGrepFileStatus failed = TGrepFileStatus::gfsSearched;
    std::string detail;
    try {
        SearchFile(path, result);
    } catch (const std::bad_alloc&) {
        failed = TGrepFileStatus::gfsOutOfMemory;
    } catch (const Exception& error) {
        failed = TGrepFileStatus::gfsUnreadable;
        detail = error.Message(); // ours are in German
    } catch (...) {
        failed = TGrepFileStatus::gfsUnreadable;
    }
    m_result = nullptr;
    if (failed != TGrepFileStatus::gfsSearched) {
        // Given back before the reason is made: running out of memory is likely why we are here.
        result.matchCount = 0;
        result.lines = {};
        result.matches = {};
        result.lineStates = {};
        result.convertedForm = false;
        result.status = failed;
        result.reason = GrepFileStatusText(failed);
        if (!detail.empty()) {
            result.reason += ": " + detail;
        }
    }
}

void TFileGrep::SearchFile(const std::string& path, TGrepFileResult& result)
{
    // O_NONBLOCK: should a FIFO take the file's place after the walk, opening it does not hang.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.status = TGrepFileStatus::gfsUnreadable;
        result.reason = WithReason(SUnreadable, errno);
        return;
    }
    const TFdCloser closer(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.status = TGrepFileStatus::gfsNotRegular;
        result.reason = SNotRegular;
        return;
    }
    if (m_buffer.size() != kChunk) {
        m_buffer.assign(kChunk, '\0'); // a worker keeps one buffer; a long line's growth is given back
    }
    std::size_t filled = 0;
    bool atEnd = false;
    // A file that reports no size (as some special files do) is read until read says its end.
    const auto size = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    std::uint64_t left = size;
    bool first = true;
    bool form = false;
    try {
        while (true) {
            if (!ReadSome(fd, m_buffer, filled, atEnd, left)) {
                result.status = TGrepFileStatus::gfsUnreadable;
                result.reason = WithReason(SUnreadable, errno);
                break;
            }
            if (first) {
                first = false;
                const std::string_view head(m_buffer.data(), std::min(filled, kBinaryProbe));
                const bool hasNul = head.find('\0') != std::string_view::npos;
                const bool formName = IsFormFileName(BytePath::BaseName(path));
                if (formName && !head.empty() &&
                    (hasNul || static_cast<unsigned char>(head.front()) == kResourceHeaderStart)) {
                    form = true;
                    SearchForm(fd, size, std::string_view(m_buffer.data(), filled), result);
                    break;
                }
                if (hasNul) {
                    result.status = TGrepFileStatus::gfsBinary;
                    result.reason = SBinary;
                    break;
                }
            }
            const std::string_view data(m_buffer.data(), filled);
            std::size_t cut = atEnd ? filled : LineBreaks::CompleteLines(data);
            bool lineContinues = false;
            if (cut == 0 && !atEnd) {
                if (m_buffer.size() < kMaxLine) {
                    m_buffer.resize(std::min(m_buffer.size() * 2, kMaxLine));
                    continue;
                }
                // A line longer than the buffer is searched in pieces.
                cut = data.back() == '\r' ? filled - 1 : filled;
                lineContinues = true;
            }
            m_atEnd = atEnd;
            ScanRegion(data.substr(0, cut), lineContinues);
            if (atEnd) {
                break;
            }
            std::memmove(m_buffer.data(), m_buffer.data() + cut, filled - cut);
            filled -= cut;
        }
    } catch (const EGrepLimit&) {
        result.status = TGrepFileStatus::gfsTooCostly;
        result.reason = STooCostly;
    }
    m_result = nullptr;
    // A converted form has its states from its text already; a read error leaves none.
    if (!form && (result.status == TGrepFileStatus::gfsSearched || result.status == TGrepFileStatus::gfsTooCostly)) {
        THandleStream stream(fd);
        AddLineStates(stream, DocumentKindOf(path), result);
    }
}

void TFileGrep::SearchForm(int fd, std::uint64_t size, std::string_view head, TGrepFileResult& result)
{
    // The lease covers the form's bytes and its text; a form that needs more than the
    // whole budget could never be converted, so it does not wait.
    const auto tooLarge = [&result] {
        result.status = TGrepFileStatus::gfsTooLarge;
        result.reason = STooLarge;
    };
    const std::uint64_t inputBytes = std::max<std::uint64_t>(size, head.size());
    const std::size_t capacity = m_budget->Capacity();
    if (inputBytes >= capacity) {
        tooLarge();
        return;
    }
    const auto input = static_cast<std::size_t>(inputBytes);
    const std::size_t textLimit = std::max(kMinFormText, input * kFormTextPerByte);
    if (textLimit > capacity - input) {
        tooLarge();
        return;
    }
    const TMemoryBudget::TLease lease = m_budget->Acquire(input + textLimit, m_stop);
    if (!lease) {
        return; // stopped while waiting: the search is over and nobody reads this result
    }
    TMemoryStream bytes;
    bytes.WriteBuffer(head.data(), head.size());
    while (true) {
        // m_buffer held head, which is copied: it serves as the chunk now.
        const ssize_t got = ::read(fd, m_buffer.data(), m_buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.status = TGrepFileStatus::gfsUnreadable;
            result.reason = WithReason(SUnreadable, errno);
            return;
        }
        if (got == 0) {
            break;
        }
        if (static_cast<std::size_t>(bytes.Size()) + static_cast<std::size_t>(got) > input) {
            // Grown since it was opened, past its lease.
            tooLarge();
            return;
        }
        bytes.WriteBuffer(m_buffer.data(), static_cast<std::size_t>(got));
    }
    bytes.SetPosition(0);
    TCappedMemoryStream text(textLimit);
    TFormStreamFormat format = TFormStreamFormat::fsfUnknown;
    try {
        FormStreamToText(bytes, text, format);
    } catch (const ETextTooLarge&) {
        tooLarge();
        return;
    } catch (const Exception& error) {
        result.status = TGrepFileStatus::gfsBrokenForm;
        result.reason = std::string(SBrokenForm) + ": " + error.Message();
        return;
    }
    result.convertedForm = format == TFormStreamFormat::fsfBinary;
    ScanRegion(text.Data(), false);
    AddLineStates(text, TDocumentKind::dkFormFile, result);
}

void TFileGrep::ScanRegion(std::string_view text, bool lineContinues)
{
    // Only looked for once a candidate needs its line cut out.
    int hasCR = -1;
    std::size_t pos = 0;
    bool brokeLine = false; // a line end passed: the next line's columns count from 0
    while (pos < text.size()) {
        std::size_t candidate = m_matcher.FirstCandidate(text.substr(pos));
        if (candidate == TLineMatcher::npos) {
            break;
        }
        candidate += pos;
        if (candidate >= text.size()) {
            // An empty match just past the end: on the last line only if that has no end.
            const char last = text.back();
            if (last == '\n' || last == '\r' || lineContinues) {
                break;
            }
            candidate = text.size();
        }
        // A hit on the LF of CR LF belongs to the line the CR ends.
        if (candidate > 0 && candidate < text.size() && text[candidate] == '\n' && text[candidate - 1] == '\r') {
            --candidate;
        }
        const std::size_t start = std::max(pos, LineBreaks::LineStart(text, candidate));
        if (start > pos) {
            m_line += static_cast<std::int64_t>(LineBreaks::Count(text.substr(pos, start - pos)));
            brokeLine = true;
        }
        if (hasCR < 0) {
            hasCR = std::memchr(text.data(), '\r', text.size()) != nullptr ? 1 : 0;
        }
        const std::size_t end = LineBreaks::LineEnd(text, candidate, hasCR != 0);
        MatchLine(text.substr(start, end - start), brokeLine ? 0 : m_columnBase);
        if (end >= text.size()) {
            pos = text.size();
            break;
        }
        pos = LineBreaks::Next(text, end);
        ++m_line;
        brokeLine = true;
    }
    // The line count after the last candidate matters only to a region still to come.
    if (pos < text.size() && (!m_atEnd || lineContinues)) {
        const std::string_view rest = text.substr(pos);
        const std::size_t breaks = LineBreaks::Count(rest);
        m_line += static_cast<std::int64_t>(breaks);
        brokeLine = brokeLine || breaks > 0;
    }
    if (!lineContinues) {
        m_columnBase = 0;
        return;
    }
    const std::size_t lastStart = LineBreaks::LineStart(text, text.size());
    m_columnBase = (brokeLine ? 0 : m_columnBase) + static_cast<std::int64_t>(text.size() - lastStart);
}

void TFileGrep::MatchLine(std::string_view line, std::int64_t columnBase)
{
    m_matcher.FindInLine(line, m_hits);
    TGrepFileResult& result = *m_result;
    for (const TLineHit& hit : m_hits) {
        ++result.matchCount;
        if (result.matches.size() >= m_maxStored) {
            continue;
        }
        if (result.matches.empty() || result.matches.back().line != m_line) {
            result.lines.emplace_back(line);
        }
        result.matches.push_back({m_line, columnBase + static_cast<std::int64_t>(hit.offset) + 1,
                                  static_cast<std::int64_t>(hit.length), result.lines.size() - 1});
    }
}
