#pragma once

// The local service on a thread of its own, for benchmarks whose figures must hold the client's
// work only: everything that touches the service runs on its thread, the caller waiting. The
// service is a DevService, or anything that holds one (the tests' fixture).

#include "devservice/DevService.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace chbench {

template <class Service = ch::devservice::DevService>
class ServiceThread {
public:
    // `make` builds the service on its thread, so that its sockets and timers live there.
    explicit ServiceThread(std::function<std::unique_ptr<Service>()> make = [] { return std::make_unique<Service>(); })
    {
        thread_.start();
        context_.moveToThread(&thread_);
        run([&] { service_ = make(); });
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
    std::unique_ptr<Service> service_;
};

} // namespace chbench
