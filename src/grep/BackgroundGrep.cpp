// A folder search on a background job whose results reach the owner's thread in batches.
#include "grep/BackgroundGrep.h"

#include "platform/Exceptions.h"

#include <new>
#include <utility>

namespace {

std::string FailureText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "Zu wenig Arbeitsspeicher, um weiterzusuchen";
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Die Suche ist fehlgeschlagen";
    }
}

} // namespace

TBackgroundGrep::TBackgroundGrep(TPostToOwner post) : m_job(std::move(post)) {}

void TBackgroundGrep::Start(TFolderGrepOptions options, std::vector<std::string> roots, TOnResults onResults,
                            TOnEnd onEnd)
{
    // Checked here, on the owner's thread, before the run under way is stopped.
    MakeLineMatcher(options.query);
    const auto channel = std::make_shared<TChannel>();
    m_job.Start(
        // Only the channel, the options and the roots: this runs on after we are gone.
        [this, channel, options = std::move(options), roots = std::move(roots)](const TJobContext& context) mutable {
            TFolderGrepOptions runOptions = std::move(options);
            runOptions.stop = context.StopToken();
            TFolderGrep grep(std::move(runOptions));
            grep.Run(roots, [this, &context, &channel](TGrepFileResult&& result) {
                std::unique_lock lock(channel->mutex);
                if (!channel->taken.wait(lock, context.StopToken(),
                                         [&channel] { return channel->batch.size() < kMaxBatch; })) {
                    return; // stopped: nothing reaches the owner any more
                }
                channel->batch.push_back(std::move(result));
                if (!std::exchange(channel->posted, true)) {
                    lock.unlock();
                    // this is used only on the owner's thread, while the run is current.
                    context.Post([this, channel] { HandOver(*channel); });
                }
            });
            channel->end.totals = grep.Totals();
            channel->end.walkProblems = grep.WalkProblems();
        },
        // The end is posted after every hand-over, so the last files come first.
        [this, channel] { End(std::move(channel->end)); },
        [this](std::exception_ptr error) { End({{}, {}, FailureText(error)}); });
    m_onResults = std::move(onResults);
    m_onEnd = std::move(onEnd);
}

void TBackgroundGrep::HandOver(TChannel& channel)
{
    std::vector<TGrepFileResult> batch;
    {
        const std::lock_guard lock(channel.mutex);
        batch.swap(channel.batch);
        channel.posted = false;
    }
    channel.taken.notify_one();
    if (m_onResults) {
        // A copy: the callback may start the next search, which replaces it.
        const TOnResults onResults = m_onResults;
        onResults(std::move(batch));
    }
}

void TBackgroundGrep::End(TBackgroundGrepEnd&& end)
{
    const TOnEnd onEnd = std::move(m_onEnd);
    m_onResults = nullptr;
    if (onEnd) {
        onEnd(std::move(end));
    }
}
