// A folder search on a background job whose results reach the owner's thread in batches.
#include "grep/BackgroundGrep.h"

#include "platform/Exceptions.h"

#include <iterator>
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

void TBackgroundGrep::Start(TFolderGrepOptions options, std::vector<std::string> roots, TOnEnd onEnd)
{
    // Checked here, on the owner's thread, before the run under way is stopped.
    MakeLineMatcher(options.query);
    auto channel = std::make_shared<TChannel>();
    m_job.Start(
        // Only the channel, the options and the roots: this runs on after we are gone.
        [channel, options = std::move(options), roots = std::move(roots)](const TJobContext& context) mutable {
            TFolderGrepOptions runOptions = std::move(options);
            runOptions.stop = context.StopToken();
            TFolderGrep grep(std::move(runOptions));
            grep.Run(roots, [&context, &channel](TGrepFileResult&& result) {
                std::unique_lock lock(channel->mutex);
                const bool room = channel->taken.wait(lock, context.StopToken(), [&channel] {
                    return channel->queue.size() < kMaxQueuedFiles && channel->queuedMatches < kMaxQueuedMatches;
                });
                if (room) { // else stopped while full: nothing is taken any more
                    channel->queuedMatches += result.matches.size();
                    channel->queue.push_back(std::move(result));
                }
            });
            channel->end.totals = grep.Totals();
            channel->end.walkProblems = grep.WalkProblems();
        },
        // The owner's thread, while the run is current: the channel is m_channel.
        [channel, onEnd] {
            if (onEnd) {
                onEnd(std::move(channel->end));
            }
        },
        [onEnd](std::exception_ptr error) {
            if (onEnd) {
                onEnd({{}, {}, FailureText(error)});
            }
        });
    m_channel = std::move(channel);
}

void TBackgroundGrep::Stop()
{
    m_job.Stop();
    m_channel = nullptr;
}

void TBackgroundGrep::Take(std::vector<TGrepFileResult>& into)
{
    if (m_channel == nullptr) {
        return;
    }
    {
        const std::lock_guard lock(m_channel->mutex);
        if (into.empty()) {
            into.swap(m_channel->queue);
        } else {
            into.insert(into.end(), std::make_move_iterator(m_channel->queue.begin()),
                        std::make_move_iterator(m_channel->queue.end()));
            m_channel->queue.clear();
        }
        m_channel->queuedMatches = 0;
    }
    m_channel->taken.notify_one();
}
