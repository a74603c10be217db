#include "shared/widgets/model_3d/FrameWorkers.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

namespace ch {

namespace {

constexpr int kMaxHelpers = 3;

QThreadPool& helpers()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool; // lives as long as the process: helpers are never made anew
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, kMaxHelpers));
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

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
    return QThread::idealThreadCount() > 1 ? 1 + helpers().maxThreadCount() : 1;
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
    const int asked = std::min(parts - 1, helpers().maxThreadCount());
    for (int i = 0; i < asked; ++i)
        helpers().start([shared] { shared->work(); });
    shared->work();
    for (int seen; (seen = shared->done.load(std::memory_order_acquire)) < parts;)
        shared->done.wait(seen, std::memory_order_acquire);
}

} // namespace ch
