/*
 * Turns property writes into one rebind. A setter that changes its value emits keyChanged at once
 * and asks for an attach; the microtask then compares the finished key with the attached one and
 * calls the subclass's detach and attach hooks. Setting serverId and channelId in a row therefore
 * attaches once, with both.
 */
#include "features/chat/ConversationBoundModel.h"

#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"

namespace ch {

ConversationBoundModel::ConversationBoundModel(QObject* parent) : QObject(parent) {}

ConversationBoundModel::~ConversationBoundModel() = default;

void ConversationBoundModel::setServerId(const QString& id)
{
    if (id == serverId_)
        return;
    serverId_ = id;
    emit keyChanged();
    scheduleAttach();
}

void ConversationBoundModel::setChannelId(const QString& id)
{
    if (id == channelId_)
        return;
    channelId_ = id;
    emit keyChanged();
    scheduleAttach();
}

void ConversationBoundModel::setIsDm(bool isDm)
{
    if (isDm == isDm_)
        return;
    isDm_ = isDm;
    emit keyChanged();
    scheduleAttach();
}

std::optional<ConversationRef> ConversationBoundModel::key() const
{
    if (channelId_.isEmpty())
        return std::nullopt;
    if (isDm_)
        return ConversationRef(DmRef{channelId_});
    if (serverId_.isEmpty())
        return std::nullopt;
    return ConversationRef(CsChannelRef{channelId_, serverId_});
}

void ConversationBoundModel::scheduleAttach()
{
    if (attachPending_)
        return;
    attachPending_ = true;
    const AliveToken alive = alive_.token();
    scheduleMicrotask([this, alive] {
        if (!alive)
            return;
        // Cleared before the hooks run, so that a key set from within one of them schedules
        // another microtask instead of being lost.
        attachPending_ = false;
        if (!ProviderContainer::hasApp())
            return;
        const std::optional<ConversationRef> next = key();
        if (next == attached_)
            return;
        detachConversation();
        attached_ = next;
        if (attached_)
            attachConversation(*attached_);
    });
}

} // namespace ch
