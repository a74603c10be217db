#pragma once

#include "core/api/Transport.h"

#include <QCoroTask>

#include <coroutine>
#include <deque>
#include <memory>
#include <variant>

namespace ch {

// What a request step does with a request: pass it on (possibly changed), answer it itself, or
// fail it.
using RequestStep = std::variant<HttpRequest, HttpResponse, TransportFailure>;
// An answer step passes the answer on or fails the request.
using ResponseStep = std::variant<HttpResponse, TransportFailure>;
// A failure step passes the failure on (possibly another one) or answers the request instead.
using FailureStep = std::variant<TransportFailure, HttpResponse>;

// One link of an HTTP client's chain. Request steps run in the order the interceptors were added,
// then the request is sent, then the answer steps run in the same order. Any failure (a request
// step's, the transport's, an answer step's, or a status the request does not accept) runs every
// failure step in that order, until one answers the request.
class Interceptor {
public:
    virtual ~Interceptor() = default;
    virtual QCoro::Task<RequestStep> onRequest(HttpRequest request);
    virtual QCoro::Task<ResponseStep> onResponse(HttpResponse response);
    virtual QCoro::Task<FailureStep> onError(TransportFailure failure);
};

// A first-in first-out turn for coroutines: one holder at a time, the others wait in arrival
// order. Used by interceptors whose steps take one item at a time, and by the token store's
// writes. A turn may outlive the object that owns the turns (a coroutine that its owner left
// behind, ended at exit): it then hands nothing on.
class SerialTurns {
    struct Queue {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiting;
    };

public:
    class Turn {
    public:
        explicit Turn(const std::shared_ptr<Queue>& queue) : queue_(queue) {}
        Turn(Turn&& other) noexcept = default;
        Turn& operator=(Turn&&) = delete;
        ~Turn()
        {
            if (const std::shared_ptr<Queue> queue = queue_.lock())
                release(*queue);
        }

    private:
        std::weak_ptr<Queue> queue_;
    };

    // Weak like the turn: a coroutine left waiting does not keep its owner's queue going.
    struct Awaiter {
        std::weak_ptr<Queue> queue;
        bool await_ready()
        {
            const std::shared_ptr<Queue> q = queue.lock();
            if (!q->busy) {
                q->busy = true;
                return true;
            }
            return false;
        }
        void await_suspend(std::coroutine_handle<> handle) { queue.lock()->waiting.push_back(handle); }
        // Right after await_ready, or resumed by the release of a live queue.
        Turn await_resume() { return Turn(queue.lock()); }
    };

    // co_await turns.next() gives a Turn; the next waiter runs when it is destroyed.
    Awaiter next() { return Awaiter{queue_}; }
    bool busy() const { return queue_->busy; }
    std::size_t waiting() const { return queue_->waiting.size(); }

private:
    static void release(Queue& queue)
    {
        if (queue.waiting.empty()) {
            queue.busy = false;
            return;
        }
        const std::coroutine_handle<> handle = queue.waiting.front();
        queue.waiting.pop_front();
        handle.resume();  // it holds the turn now
    }

    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
};

} // namespace ch
