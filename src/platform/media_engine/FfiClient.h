#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <coroutine>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "ffi.pb.h"

namespace ch {

class FfiLibrary;

// A failure of the media engine: not loadable, disposed, a refused request, an error answer or
// a callback that did not come in time. The text is the engine's (scrub it before logging).
class MediaEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The typed side of the engine's interface: one request in, one response out, and the
// asynchronous answers matched to their request by async id. Lives on the UI thread.
//
//   livekit::proto::FfiRequest req;
//   req.mutable_connect()->set_url(url);
//   const auto id = client.request(req).connect().async_id();
//   auto event = co_await client.callback(id, 20s);   // event->connect()
class FfiClient final : public QObject {
    Q_OBJECT
public:
    // The client of the loaded engine, loading it first; throws MediaEngineError when the engine
    // cannot be loaded (the text says why).
    static FfiClient& instance();
    // True once the engine has been loaded (instance() succeeded); never loads it.
    static bool isLoaded();

    // Sends a request and answers the engine's response (fields may be unset: proto2 "required"
    // is not enforced). Throws MediaEngineError after dispose or when the answer is unreadable.
    livekit::proto::FfiResponse request(const livekit::proto::FfiRequest& request);

    // The callback event carrying `asyncId`, or MediaEngineError after `timeout`.
    QCoro::Task<std::shared_ptr<const livekit::proto::FfiEvent>> callback(uint64_t asyncId,
                                                                          std::chrono::milliseconds timeout);

    // Releases an object the engine handed out (room, track, source, buffer...).
    void dropHandle(uint64_t handle);

    // Ends the engine; pending callbacks fail. Runs by itself when the application quits.
    void dispose();

    // An audio or video stream whose frames someone takes (and releases). Frames of streams
    // nobody claims (any more) are released here, once, and not handed on.
    void claimStream(uint64_t streamHandle) { claimed_.insert(streamHandle); }
    void unclaimStream(uint64_t streamHandle) { claimed_.erase(streamHandle); }

signals:
    // Events that answer no request: room, track, audio-stream and video-stream events.
    void streamEvent(std::shared_ptr<const livekit::proto::FfiEvent> event);

private:
    explicit FfiClient(FfiLibrary* library);
    void onEvent(const std::shared_ptr<const livekit::proto::FfiEvent>& event);

    struct Pending {
        std::coroutine_handle<> waiter;
        std::shared_ptr<const livekit::proto::FfiEvent> event;
        bool done = false;
        QString failure;
    };
    struct Awaiter {
        std::shared_ptr<Pending> pending;
        bool await_ready() const noexcept { return pending->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { pending->waiter = h; }
        void await_resume() const noexcept {}
    };
    static void finish(const std::shared_ptr<Pending>& pending);

    FfiLibrary* library_;
    std::unordered_map<uint64_t, std::shared_ptr<Pending>> pending_;
    // Answers that came before anyone waited for them.
    std::unordered_map<uint64_t, std::shared_ptr<const livekit::proto::FfiEvent>> early_;
    std::unordered_set<uint64_t> claimed_;
};

} // namespace ch
