/*
 * Turns the engine's byte-level request call and its events into typed responses and awaitable
 * answers. A request is serialized, passed through FfiLibrary and parsed back at once; the answer
 * that follows later arrives in onEvent, which matches it by async id with a coroutine waiting in
 * callback(). Either side may come first, so pending_ holds waiters without an answer and early_
 * holds answers without a waiter. Room, track and claimed stream events skip this matching and go
 * out as a signal.
 */
#include "platform/media_engine/FfiClient.h"

#include "platform/media_engine/FfiLibrary.h"

#include <QCoreApplication>
#include <QTimer>

namespace ch {

namespace lk = livekit::proto;

namespace {

FfiClient*& clientInstance()
{
    // Handed out by reference, so instance() can fill it while isLoaded() can look without
    // creating anything.
    static FfiClient* client = nullptr;
    return client;
}

// The async id of a callback event, or 0 for the events that answer no request. Every callback
// message of the schema carries it as its field "async_id".
uint64_t asyncIdOf(const lk::FfiEvent& event)
{
    const auto* reflection = event.GetReflection();
    const auto* oneof = event.GetDescriptor()->FindOneofByName("message");
    const auto* field = reflection->GetOneofFieldDescriptor(event, oneof);
    // No member set, or a member that is not a message, cannot hold an async id.
    if (!field || field->message_type() == nullptr)
        return 0;
    const auto& inner = reflection->GetMessage(event, field);
    const auto* idField = inner.GetDescriptor()->FindFieldByName("async_id");
    // GetUInt64 aborts on a field of another type, so the type is checked first.
    if (!idField || idField->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_UINT64)
        return 0;
    return inner.GetReflection()->GetUInt64(inner, idField);
}

} // namespace

FfiClient& FfiClient::instance()
{
    FfiClient*& client = clientInstance();
    // After a failed load the pointer stays null, so each later call throws again with the stored
    // reason.
    if (!client) {
        FfiLibrary* library = FfiLibrary::instance();
        if (!library)
            throw MediaEngineError(FfiLibrary::loadError().toStdString());
        client = new FfiClient(library);
    }
    return *client;
}

bool FfiClient::isLoaded()
{
    return clientInstance() != nullptr;
}

FfiClient::FfiClient(FfiLibrary* library) : library_(library)
{
    connect(library_, &FfiLibrary::event, this, &FfiClient::onEvent);
    // Rooms, tracks and streams end cleanly when the application quits.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &FfiClient::dispose);
}

lk::FfiResponse FfiClient::request(const lk::FfiRequest& request)
{
    if (library_->isDisposed())
        throw MediaEngineError("the media engine has been shut down");
    std::string bytes;
    request.SerializePartialToString(&bytes);
    const uint8_t* res = nullptr;
    size_t resLen = 0;
    const uint64_t handle = library_->request()(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &res, &resLen);
    lk::FfiResponse response;
    // Parsing copies out of the engine's buffer, so it must come before the handle is dropped.
    // Both throws come after the drop, so a bad answer does not keep its buffer.
    const bool ok = res && response.ParsePartialFromArray(res, static_cast<int>(resLen));
    library_->dropHandle()(handle); // the handle owns the response bytes
    if (!ok)
        throw MediaEngineError("the media engine gave an unreadable answer");
    // An empty answer parses without error; only the unset message shows the refusal.
    if (response.message_case() == lk::FfiResponse::MESSAGE_NOT_SET)
        throw MediaEngineError("the media engine refused the request");
    return response;
}

// Resumes the waiting coroutine inside this call. Callers first take the entry out of pending_ and
// set event or failure. The waiter is emptied before it is resumed, so it cannot run twice; if
// none is suspended yet, done makes await_ready skip the suspension.
void FfiClient::finish(const std::shared_ptr<Pending>& pending)
{
    pending->done = true;
    if (auto waiter = std::exchange(pending->waiter, nullptr))
        waiter.resume();
}

QCoro::Task<std::shared_ptr<const lk::FfiEvent>> FfiClient::callback(uint64_t asyncId, std::chrono::milliseconds timeout)
{
    // The answer overtook its waiter: it is handed over once, and no timer is started.
    if (auto it = early_.find(asyncId); it != early_.end()) {
        auto event = std::move(it->second);
        early_.erase(it);
        co_return event;
    }
    auto pending = std::make_shared<Pending>();
    pending_[asyncId] = pending;
    // The timer is not cancelled by an answer. The weak pointer and done turn a late firing into a
    // no-op.
    QTimer::singleShot(timeout, this, [this, asyncId, weak = std::weak_ptr<Pending>(pending)] {
        auto p = weak.lock();
        if (!p || p->done)
            return;
        pending_.erase(asyncId);
        p->failure = QStringLiteral("the media engine did not answer in time");
        finish(p);
    });
    co_await Awaiter{pending};
    // No event means that the timeout or dispose() ended the wait and set failure.
    if (!pending->event)
        throw MediaEngineError(pending->failure.toStdString());
    co_return pending->event;
}

void FfiClient::onEvent(const std::shared_ptr<const lk::FfiEvent>& event)
{
    switch (event->message_case()) {
    case lk::FfiEvent::kAudioStreamEvent:
        // A received frame carries a handle that must be dropped even when nobody takes the frame.
        if (!claimed_.contains(event->audio_stream_event().stream_handle())) {
            if (event->audio_stream_event().has_frame_received())
                dropHandle(event->audio_stream_event().frame_received().frame().handle().id());
            return;
        }
        emit streamEvent(event);
        return;
    case lk::FfiEvent::kVideoStreamEvent:
        if (!claimed_.contains(event->video_stream_event().stream_handle())) {
            if (event->video_stream_event().has_frame_received())
                dropHandle(event->video_stream_event().frame_received().buffer().handle().id());
            return;
        }
        emit streamEvent(event);
        return;
    case lk::FfiEvent::kRoomEvent:
    case lk::FfiEvent::kTrackEvent:
        emit streamEvent(event);
        return;
    default:
        break;
    }
    const uint64_t id = asyncIdOf(*event);
    if (id == 0)
        return;
    auto it = pending_.find(id);
    if (it == pending_.end()) {
        early_[id] = event;
        return;
    }
    // Moved out and erased before finish(): the resumed coroutine may call callback() again and
    // change pending_, which could invalidate the iterator.
    auto pending = std::move(it->second);
    pending_.erase(it);
    pending->event = event;
    finish(pending);
}

void FfiClient::dropHandle(uint64_t handle)
{
    if (handle && !library_->isDisposed())
        library_->dropHandle()(handle);
}

void FfiClient::dispose()
{
    // The library is disposed first, so a coroutine resumed below that sends a request gets an
    // exception. The map is swapped out because such a coroutine may also add to pending_ during
    // the loop.
    library_->dispose();
    auto pending = std::exchange(pending_, {});
    for (auto& [id, p] : pending) {
        p->failure = QStringLiteral("the media engine has been shut down");
        finish(p);
    }
}

} // namespace ch
