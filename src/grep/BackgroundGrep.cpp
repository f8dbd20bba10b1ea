// A folder search on a thread of its own whose results the caller collects in batches.
#include "grep/BackgroundGrep.h"

#include <new>

namespace {

TFolderGrepOptions WithStop(TFolderGrepOptions options, std::stop_token stop)
{
    options.stop = std::move(stop);
    return options;
}

} // namespace

TBackgroundGrep::TBackgroundGrep(TFolderGrepOptions options, std::vector<std::string> roots)
    : m_grep(WithStop(std::move(options), m_stop.get_token())),
      m_worker([this, roots = std::move(roots)] { Run(roots); })
{
}

TBackgroundGrep::~TBackgroundGrep()
{
    Cancel();
    // m_worker joins as it goes, before the rest.
}

void TBackgroundGrep::Run(const std::vector<std::string>& roots)
{
    try {
        m_grep.Run(roots, [this](TGrepFileResult&& result) {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(result));
        });
    } catch (const std::bad_alloc&) {
        m_failure = "Zu wenig Arbeitsspeicher, um weiterzusuchen";
    } catch (const std::exception& e) {
        m_failure = e.what();
    }
    const std::lock_guard lock(m_mutex);
    m_done = true;
}

bool TBackgroundGrep::Take(std::vector<TGrepFileResult>& into)
{
    const std::lock_guard lock(m_mutex);
    if (into.empty()) {
        into.swap(m_queue);
    } else {
        into.insert(into.end(), std::make_move_iterator(m_queue.begin()), std::make_move_iterator(m_queue.end()));
        m_queue.clear();
    }
    return m_done;
}
