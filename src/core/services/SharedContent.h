#pragma once

#include "core/state/EventStream.h"
#include "core/state/ProviderContainer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace ch {

// Content another application hands to the client: a text and files (their paths).
struct SharedPayload {
    std::optional<QString> text;
    QStringList files;

    bool isEmpty() const { return (!text || text->isEmpty()) && files.isEmpty(); }
    bool operator==(const SharedPayload&) const = default;
};

// The platform's source of shared content. The desktop has no share target: nothing arrives.
class IncomingShare {
public:
    virtual ~IncomingShare() = default;
    // The payload the application was started with, or nothing.
    virtual std::optional<SharedPayload> initial() { return std::nullopt; }
    // Later payloads of the platform.
    EventStream<SharedPayload>& payloads() { return payloads_; }

private:
    EventStream<SharedPayload> payloads_;
};

std::shared_ptr<IncomingShare> createIncomingShare();

inline const Provider<std::shared_ptr<IncomingShare>> incomingShareProvider{
    "incomingShareProvider", [](Ref&) { return createIncomingShare(); }};

// The non-empty payloads: the initial one first (as a microtask, so a listener subscribed while
// the stream is made hears it), then every later non-empty one. The share watcher of the shell
// listens to it.
class SharedPayloadStream {
public:
    explicit SharedPayloadStream(std::shared_ptr<IncomingShare> source);
    EventStream<SharedPayload>& stream() { return out_; }

private:
    std::shared_ptr<IncomingShare> source_;
    EventStream<SharedPayload> out_;
    AliveFlag alive_;
    Subscription forward_;
};

inline const Provider<std::shared_ptr<SharedPayloadStream>> sharedPayloadStreamProvider{
    "sharedPayloadStreamProvider",
    [](Ref& ref) { return std::make_shared<SharedPayloadStream>(ref.watch(incomingShareProvider)); }};

// An image on the clipboard; on the desktop the clipboard is never read for images: nothing.
QCoro::Task<std::optional<QByteArray>> readClipboardImage();

// The screen-share encoding's hook for the wanted track size and frame rate. This platform
// changes nothing and answers false, so the caller sets the sender's parameters itself.
bool applyTrackConstraints();

} // namespace ch
