/*
 * Filters the platform's shared payloads and passes the non-empty ones on; the two free functions
 * return fixed answers, nothing and false.
 */
#include "core/services/SharedContent.h"

#include "core/state/Microtask.h"

namespace ch {

std::shared_ptr<IncomingShare> createIncomingShare()
{
    return std::make_shared<IncomingShare>();
}

SharedPayloadStream::SharedPayloadStream(std::shared_ptr<IncomingShare> source) : source_(std::move(source))
{
    forward_ = source_->payloads().listen([this](const SharedPayload& payload) {
        if (!payload.isEmpty())
            out_.add(payload);
    });
    if (std::optional<SharedPayload> first = source_->initial(); first && !first->isEmpty()) {
        // The token is tested because the microtask may run after this object is destroyed, when
        // out_ no longer exists.
        scheduleMicrotask([this, alive = alive_.token(), payload = *first] {
            if (alive)
                out_.add(payload);
        });
    }
}

QCoro::Task<std::optional<QByteArray>> readClipboardImage()
{
    co_return std::nullopt;
}

bool applyTrackConstraints()
{
    return false;
}

} // namespace ch
