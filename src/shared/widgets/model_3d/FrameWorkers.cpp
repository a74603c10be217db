#include "shared/widgets/model_3d/FrameWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace ch {

namespace {

constexpr int kMaxHelpers = 3;

// A few threads made on first use that live as long as the process and run what is posted to
// them in turn.
class Helpers {
public:
    static Helpers& instance()
    {
        static Helpers* helpers = new Helpers; // never destroyed: its threads wait on it to the end
        return *helpers;
    }

    int count() const { return int(threads_); }

    void post(std::function<void()> task)
    {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
        }
        wake_.notify_one();
    }

private:
    Helpers() : threads_(std::size_t(std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, kMaxHelpers)))
    {
        for (std::size_t i = 0; i < threads_; ++i)
            std::thread([this] { run(); }).detach();
    }

    void run()
    {
        for (;;) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !queue_.empty(); });
            std::function<void()> task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            task();
        }
    }

    const std::size_t threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
};

// Shared with helpers that may start after the call has returned: they find no part left and
// touch nothing else.
struct Parts {
    explicit Parts(int n, const std::function<void(int)>* j) : count(n), job(j) {}
    const int count;
    const std::function<void(int)>* job;
    std::atomic<int> next{0};
    std::atomic<int> done{0};

    void work()
    {
        for (int i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
            (*job)(i);
            if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == count)
                done.notify_all();
        }
    }
};

} // namespace

int frameWorkerCount()
{
    return 1 + Helpers::instance().count();
}

void runFrameParts(int parts, const std::function<void(int)>& job)
{
    if (parts <= 0)
        return;
    if (parts == 1 || frameWorkerCount() == 1) {
        for (int i = 0; i < parts; ++i)
            job(i);
        return;
    }
    auto shared = std::make_shared<Parts>(parts, &job);
    const int asked = std::min(parts - 1, Helpers::instance().count());
    for (int i = 0; i < asked; ++i)
        Helpers::instance().post([shared] { shared->work(); });
    shared->work();
    for (int seen; (seen = shared->done.load(std::memory_order_acquire)) < parts;)
        shared->done.wait(seen, std::memory_order_acquire);
}

} // namespace ch
