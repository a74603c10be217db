#pragma once

#include "core/api/Transport.h"

#include <QCoroTask>

#include <coroutine>
#include <deque>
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
// order. Used by interceptors whose steps take one item at a time.
class SerialTurns {
public:
    class Turn {
    public:
        explicit Turn(SerialTurns* turns) : turns_(turns) {}
        Turn(Turn&& other) noexcept : turns_(std::exchange(other.turns_, nullptr)) {}
        Turn& operator=(Turn&&) = delete;
        ~Turn()
        {
            if (turns_)
                turns_->release();
        }

    private:
        SerialTurns* turns_;
    };

    struct Awaiter {
        SerialTurns& turns;
        bool await_ready()
        {
            if (!turns.busy_) {
                turns.busy_ = true;
                return true;
            }
            return false;
        }
        void await_suspend(std::coroutine_handle<> handle) { turns.waiting_.push_back(handle); }
        Turn await_resume() { return Turn(&turns); }
    };

    // co_await turns.next() gives a Turn; the next waiter runs when it is destroyed.
    Awaiter next() { return Awaiter{*this}; }
    bool busy() const { return busy_; }
    std::size_t waiting() const { return waiting_.size(); }

private:
    void release()
    {
        if (waiting_.empty()) {
            busy_ = false;
            return;
        }
        const std::coroutine_handle<> handle = waiting_.front();
        waiting_.pop_front();
        handle.resume();  // it holds the turn now
    }

    bool busy_ = false;
    std::deque<std::coroutine_handle<>> waiting_;
};

} // namespace ch
