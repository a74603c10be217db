#include "features/voice/widgets/VoiceWidgetModels.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "features/common/ChannelContract.h"
#include "features/common/ServerPermissions.h"
#include "features/voice/VoiceLog.h"
#include "features/voice/VoicePresence.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceTask.h"
#include "features/voice/widgets/VoiceMemberNames.h"

#include <QVariantMap>

namespace ch {

namespace {

// "User " and at most the first six characters of the id.
QString fallbackName(const QString& userId)
{
    return QStringLiteral("User ") + userId.left(6);
}

} // namespace

// ---- roster ----

VoiceRosterModel::VoiceRosterModel(QObject* parent) : VoiceRosterModel(ProviderContainer::app(), parent) {}

VoiceRosterModel::VoiceRosterModel(ProviderContainer& container, QObject* parent)
    : QObject(parent),
      container_(&container),
      participants_({"userId", "name", "muted", "deafened", "speaking", "video", "screenshare", "serverMuted",
                     "serverDeafened", "draggable"})
{
}

void VoiceRosterModel::setChannelId(const QString& id)
{
    if (id == channelId_)
        return;
    channelId_ = id;
    resubscribe();
    emit inputsChanged();
}

void VoiceRosterModel::setServerId(const QString& id)
{
    if (id == serverId_)
        return;
    serverId_ = id;
    resubscribe();
    emit inputsChanged();
}

void VoiceRosterModel::resubscribe()
{
    subs_.clear();
    if (channelId_.isEmpty())
        return rebuild();
    const auto changed = [this](const auto*, const auto&) { rebuild(); };
    subs_.push_back(container_->listen(channelVoicePresenceProvider(channelId_), changed));
    if (!serverId_.isEmpty()) {
        subs_.push_back(container_->listen(myServerPermissionsProvider(serverId_), changed));
        subs_.push_back(container_->listen(voiceMemberNamesProvider(serverId_), changed));
    }
    rebuild();
}

void VoiceRosterModel::rebuild()
{
    QList<KeyedRow> next;
    bool canMove = false;
    if (!channelId_.isEmpty()) {
        QHash<QString, QString> names;
        if (!serverId_.isEmpty()) {
            canMove = (container_->read(myServerPermissionsProvider(serverId_)).valueOr(0) & kMoveMembersBit) != 0;
            names = container_->read(voiceMemberNamesProvider(serverId_)).valueOr({});
        }
        const std::optional<QString> viewer = container_->read(currentUserIdProvider);
        for (const VoiceParticipant& p : container_->read(channelVoicePresenceProvider(channelId_))) {
            next.append(KeyedRow{p.userId(),
                                 {p.userId(), names.value(p.userId(), fallbackName(p.userId())), p.muted(), p.deafened(),
                                  p.speaking(), p.video(), p.screenshare(), p.serverMuted(), p.serverDeafened(),
                                  canMove && p.userId() != viewer}});
        }
    }
    participants_.apply(std::move(next));
    if (canMove == canMove_)
        return;
    canMove_ = canMove;
    emit canMoveChanged();
}

// ---- call ----

VoiceCallModel::VoiceCallModel(QObject* parent) : VoiceCallModel(ProviderContainer::app(), parent) {}

VoiceCallModel::VoiceCallModel(ProviderContainer& container, QObject* parent) : QObject(parent), container_(&container)
{
    const auto changedFn = [this](const auto*, const auto&) { emit changed(); };
    subs_.push_back(container.listen(voiceNotifierProvider, changedFn));
    subs_.push_back(container.listen(sharedChannelsProvider, changedFn));
}

static const VoiceChannelState& stateOf(ProviderContainer& c)
{
    return c.read(voiceNotifierProvider);
}

bool VoiceCallModel::active() const
{
    const VoiceChannelState& s = stateOf(*container_);
    return s.connecting || s.connected || s.error.has_value();
}
bool VoiceCallModel::connecting() const { return stateOf(*container_).connecting; }
bool VoiceCallModel::connected() const { return stateOf(*container_).connected; }
bool VoiceCallModel::selfMuted() const { return stateOf(*container_).selfMuted; }
bool VoiceCallModel::selfDeafened() const { return stateOf(*container_).selfDeafened; }
QString VoiceCallModel::channelId() const { return stateOf(*container_).channelId.value_or(QString()); }
QString VoiceCallModel::serverId() const { return stateOf(*container_).serverId.value_or(QString()); }
QString VoiceCallModel::error() const { return stateOf(*container_).error.value_or(QString()); }
QString VoiceCallModel::quality() const { return stateOf(*container_).connectionQuality; }

QString VoiceCallModel::channelName() const
{
    const QString id = channelId();
    if (id.isEmpty())
        return {};
    if (const Channel* channel = container_->read(sharedChannelsProvider).findChannel(id))
        return channel->name();
    return id;
}

void VoiceCallModel::join(const QString& serverId, const QString& channelId)
{
    runVoiceTask(container_->read(voiceNotifierProvider.notifier()).join(serverId, channelId), "join");
}

void VoiceCallModel::leave()
{
    runVoiceTask(container_->read(voiceNotifierProvider.notifier()).leave(), "leave");
}

void VoiceCallModel::toggleMute()
{
    runVoiceTask(container_->read(voiceNotifierProvider.notifier()).toggleMute(), "toggle mute");
}

void VoiceCallModel::toggleDeafen()
{
    runVoiceTask(container_->read(voiceNotifierProvider.notifier()).toggleDeafen(), "toggle deafen");
}

void VoiceCallModel::dismissError()
{
    container_->read(voiceNotifierProvider.notifier()).dismissError();
}

} // namespace ch
