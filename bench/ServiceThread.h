#pragma once

// The local service on a thread of its own, for benchmarks whose figures must hold the client's
// work only: everything that touches the service runs on its thread, the caller waiting.

#include "devservice/DevService.h"

#include <QObject>
#include <QThread>

#include <memory>

namespace chbench {

class ServiceThread {
public:
    ServiceThread()
    {
        thread_.start();
        context_.moveToThread(&thread_);
        run([this] { service_ = std::make_unique<ch::devservice::DevService>(); });
    }
    ~ServiceThread()
    {
        run([this] { service_.reset(); });
        thread_.quit();
        thread_.wait();
    }
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    // Runs f(service) on the service's thread and waits for it.
    template <class F>
    void with(F&& f)
    {
        run([&] { f(*service_); });
    }

private:
    template <class F>
    void run(F&& f)
    {
        QMetaObject::invokeMethod(&context_, [&] { f(); }, Qt::BlockingQueuedConnection);
    }

    QThread thread_;
    QObject context_;
    std::unique_ptr<ch::devservice::DevService> service_;
};

} // namespace chbench
