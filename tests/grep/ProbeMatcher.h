// A matcher for the folder search's tests: the real one, with a look at every line it is asked about (to count, hold or fail).
#pragma once

#include "grep/LineMatcher.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

class TProbeMatcher : public TLineMatcher {
public:
    using TOnLine = std::function<void(std::string_view line)>;

    TProbeMatcher(std::unique_ptr<TLineMatcher> inner, TOnLine onLine) : m_inner(std::move(inner)), m_onLine(std::move(onLine))
    {
    }

    std::size_t FirstCandidate(std::string_view text) override { return m_inner->FirstCandidate(text); }
    void FindInLine(std::string_view line, std::vector<TLineHit>& hits) override
    {
        m_onLine(line);
        m_inner->FindInLine(line, hits);
    }

private:
    std::unique_ptr<TLineMatcher> m_inner;
    TOnLine m_onLine;
};

// For TFolderGrepOptions::makeMatcher: every worker's matcher calls onLine, on that worker's thread.
inline std::function<std::unique_ptr<TLineMatcher>(const TGrepQuery&)> Probing(TProbeMatcher::TOnLine onLine)
{
    return [onLine = std::move(onLine)](const TGrepQuery& query) {
        return std::make_unique<TProbeMatcher>(MakeLineMatcher(query), onLine);
    };
}

// Returns once count has stopped changing: the threads feeding it have gone as far as they
// can. Only ever too early, never wrong, for a bound the count must keep.
template <typename TCount>
void WaitUntilSettled(const TCount& count)
{
    auto last = count.load();
    do {
        last = count.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    } while (count.load() != last);
}
