/*
 * Turns the store's groups, the shared channels, the server roster and the voice settings into
 * list models and properties for QML, and passes edits back to the store or the settings. An edit
 * of a group starts a store task; the store's change then calls refresh, which rebuilds the rows
 * and emits changed. The selection is held as a group id and looked up again when needed, so the
 * store's present content decides what is shown. Tasks that touch the panel after a wait carry an
 * alive token, because the panel can be destroyed first.
 */
#include "features/voice/whisper/WhisperGroupsPanelModel.h"

#include "core/auth/AuthNotifier.h"
#include "core/state/DetachedTask.h"
#include "core/voice/VoiceSettings.h"
#include "features/common/ChannelContract.h"
#include "features/common/ServerRosterContract.h"
#include "features/voice/settings/VoicePreferences.h"
#include "features/voice/settings/VoiceSettingsNotifier.h"
#include "features/voice/whisper/WhisperGroupNotifier.h"
#include "shared/widgets/message_text/EmojiTokens.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace ch {

namespace {

// A null or invalid QVariant means no key; setSlotBinding passes the resulting nullopt on to the
// settings.
std::optional<HotkeyBinding> bindingFrom(const QVariant& json)
{
    if (json.isNull() || !json.isValid())
        return std::nullopt;
    return HotkeyBinding::fromJson(QJsonObject::fromVariantMap(json.toMap()));
}

QStringList memberIdsOf(const WhisperGroup& g)
{
    QStringList ids;
    for (const WhisperGroupMemberRef& m : g.members())
        ids << m->targetUserId();
    return ids;
}

} // namespace

WhisperGroupsPanelModel::WhisperGroupsPanelModel(QObject* parent) : WhisperGroupsPanelModel(ProviderContainer::app(), parent) {}

WhisperGroupsPanelModel::WhisperGroupsPanelModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
    // These two subscriptions must stay the first two in subs_: setServerId cuts the vector back
    // to 2 and so drops just the ones tied to the former server.
    subs_.push_back(container_->listen(sharedChannelsProvider, [this](const auto*, const auto&) { refresh(); }));
    subs_.push_back(container_->listen(voiceSettingsProvider, [this](const auto*, const auto&) { emit changed(); }));
}

WhisperGroupsPanelModel::~WhisperGroupsPanelModel() = default;

void WhisperGroupsPanelModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    subs_.resize(2);
    selected_.clear();
    openedWith_.reset();
    errorText_.clear();
    if (!serverId_.isEmpty()) {
        const auto refreshFn = [this](const auto*, const auto&) { refresh(); };
        subs_.push_back(container_->listen(whisperGroupProvider(serverId_), refreshFn));
        // Watching the roster keeps the member list loaded while the page is open.
        subs_.push_back(container_->listen(sharedServerRosterProvider(serverId_), refreshFn));
    }
    refresh();
}

QList<WhisperGroup> WhisperGroupsPanelModel::sorted() const
{
    if (serverId_.isEmpty())
        return {};
    return sortedByPosition(container_->read(whisperGroupProvider(serverId_)));
}

// Looks the id up in the store and falls back to the copy taken by select, which covers the moment
// when the group has left the store but refresh has not run yet. The pointer refers to store data
// or to openedWith_, so use it at once and do not keep it across a wait.
const WhisperGroup* WhisperGroupsPanelModel::selectedGroup() const
{
    if (selected_.isEmpty())
        return nullptr;
    for (const WhisperGroup& g : container_->read(whisperGroupProvider(serverId_)))
        if (g.groupId() == selected_)
            return &g;
    return openedWith_ ? &*openedWith_ : nullptr;
}

QString WhisperGroupsPanelModel::selectedName() const
{
    const WhisperGroup* g = selectedGroup();
    return g ? g->name() : QString();
}

QString WhisperGroupsPanelModel::selectedTargetType() const
{
    const WhisperGroup* g = selectedGroup();
    return g && g->targetType() == QLatin1String("channel") ? QStringLiteral("channel") : QStringLiteral("users");
}

// The slot is the place in the sorted list, not the stored position: groups with positions 2, 5
// and 9 have slots 1, 2 and 3. 0 means that no listed group is selected.
int WhisperGroupsPanelModel::selectedSlot() const
{
    const QList<WhisperGroup> groups = sorted();
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (groups[i].groupId() == selected_)
            return int(i) + 1;
    return 0;
}

// With kMaxChannels at 5, a channel group holding 4 can take one more and one holding 5 cannot.
// While an add is pending the answer is false, since the list is about to change.
bool WhisperGroupsPanelModel::canAddTarget() const
{
    const WhisperGroup* g = selectedGroup();
    if (!g || busy_)
        return false;
    return selectedTargetType() == QLatin1String("channel") ? g->targetChannelIds().size() < kMaxChannels
                                                            : g->members().size() < kMaxPeople;
}

// Falls back to the id when the channel is gone, lies on another server or is not a voice channel,
// so a stale target still has a row.
QString WhisperGroupsPanelModel::channelName(const QString& channelId) const
{
    for (const Channel& c : container_->read(sharedChannelsProvider).channels)
        if (c.channelId() == channelId && c.serverId() == serverId_ && c.type() == ChannelType::voice)
            return applyEmojiShortcodes(c.name());
    return channelId;
}

// Builds the lists from scratch on each call. A lost selection is cleared before selectedGroup is
// asked, because its fallback copy would otherwise keep a deleted group on screen.
void WhisperGroupsPanelModel::refresh()
{
    const QList<WhisperGroup> groups = sorted();
    // A group gone from the store takes the detail view with it.
    if (!selected_.isEmpty()
        && std::none_of(groups.begin(), groups.end(), [&](const WhisperGroup& g) { return g.groupId() == selected_; })) {
        selected_.clear();
        openedWith_.reset();
        busy_ = false;
    }
    QList<KeyedRow> rows;
    for (qsizetype i = 0; i < groups.size(); ++i)
        rows.append({groups[i].groupId(), {groups[i].groupId(), groups[i].name(), groups[i].targetType(), int(i) + 1}});
    groups_.apply(rows);

    QList<KeyedRow> voice;
    if (!serverId_.isEmpty())
        for (const Channel& c : container_->read(sharedChannelsProvider).channels)
            if (c.serverId() == serverId_ && c.type() == ChannelType::voice)
                voice.append({c.channelId(), {c.channelId(), applyEmojiShortcodes(c.name())}});
    voiceChannels_.apply(voice);

    // At most one of the two choice lists is filled, by target type. Both are applied below all
    // the same, so the one that does not fit is emptied when the selection changes.
    QList<KeyedRow> targets, members, channels;
    if (const WhisperGroup* g = selectedGroup()) {
        if (selectedTargetType() == QLatin1String("channel")) {
            for (const QString& id : g->targetChannelIds())
                targets.append({id, {id, channelName(id)}});
            for (const KeyedRow& row : voice)
                if (!g->targetChannelIds().contains(row.key))
                    channels.append(row);
        } else {
            const ServerRoster roster = container_->read(sharedServerRosterProvider(serverId_));
            const QStringList ids = memberIdsOf(*g);
            for (const QString& id : ids) {
                QString name = id; // someone who left the server is shown by id
                for (const Member& m : roster.members)
                    if (m.userId() == id)
                        name = m.effectiveName();
                targets.append({id, {id, name}});
            }
            // Nobody whispers to themselves.
            const QString me = container_->read(currentUserIdProvider).value_or(QString());
            for (const Member& m : roster.members)
                if (!ids.contains(m.userId()) && m.userId() != me)
                    members.append({m.userId(), {m.userId(), m.effectiveName()}});
        }
    }
    targets_.apply(targets);
    memberChoices_.apply(members);
    channelChoices_.apply(channels);
    // Comes last, so that bindings which read again on this signal find lists and selection in
    // step.
    emit changed();
}

void WhisperGroupsPanelModel::select(const QString& groupId)
{
    selected_ = groupId;
    // Dropped before the lookup: for an id the store does not hold, selectedGroup would otherwise
    // return the copy of the group opened before.
    openedWith_.reset();
    // A pending add belongs to the group left behind; its end does not touch busy_ once another
    // group is selected.
    busy_ = false;
    if (const WhisperGroup* g = selectedGroup())
        openedWith_ = *g;
    refresh();
}

void WhisperGroupsPanelModel::setError(const QString& text)
{
    errorText_ = text;
    emit changed();
}

void WhisperGroupsPanelModel::clearError()
{
    setError(QString());
}

int WhisperGroupsPanelModel::beginCreate()
{
    const int count = int(sorted().size());
    if (count >= kMaxGroups) {
        setError(QCoreApplication::translate("WhisperGroupsPanelModel", "Maximum of 10 whisper groups reached. Delete one first."));
        return 0;
    }
    return count + 1;
}

// Starts createGroup and handles its result in a detached coroutine. Channel ids are passed on
// only for the type "channel". The key is stored only after a group came back, so neither a
// refusal nor a disposed store leaves a key for a group that does not exist.
void WhisperGroupsPanelModel::create(const QString& name, const QString& targetType, const QStringList& channelIds,
                                     const QVariant& binding, int slot)
{
    if (serverId_.isEmpty())
        return;
    clearError();
    const std::optional<HotkeyBinding> key = bindingFrom(binding);
    WhisperGroupNotifier& store = container_->read(whisperGroupProvider(serverId_).notifier());
    // What the coroutine needs comes in as parameters, not captures: parameters are copied into
    // the coroutine frame, while captures would die with the temporary lambda at the end of this
    // statement.
    startDetached([](WhisperGroupsPanelModel* self, AliveToken alive, QCoro::Task<std::optional<WhisperGroup>> task,
                     std::optional<HotkeyBinding> key, int slot) -> QCoro::Task<void> {
        std::optional<QString> failure;
        std::optional<WhisperGroup> created;
        try {
            created = co_await std::move(task);
        } catch (const WhisperCreateException& e) {
            failure = e.message();
        }
        if (!alive)
            co_return;
        if (failure)
            self->setError(*failure);
        else if (created && key)
            self->setSlotBinding(slot, QVariant(key->toJson().toVariantMap()));
    }(this, alive_.token(), store.createGroup(name.trimmed(), targetType, targetType == u"channel" ? channelIds : QStringList{}),
                                                       key, slot));
}

void WhisperGroupsPanelModel::rename(const QString& name)
{
    const WhisperGroup* g = selectedGroup();
    if (!g || name.trimmed().isEmpty())
        return;
    startDetached([](QCoro::Task<bool> t) -> QCoro::Task<void> { co_await std::move(t); }(
        container_->read(whisperGroupProvider(serverId_).notifier()).renameGroup(g->groupId(), name.trimmed())));
}

// The store replaces whole lists, so the new id is appended to a copy of the present ones: with a
// and b stored, adding c sends a, b, c. A duplicate or a full list returns before busy_ is set, as
// no task would then reset it.
void WhisperGroupsPanelModel::addTarget(const QString& id)
{
    const WhisperGroup* g = selectedGroup();
    if (!g || busy_)
        return;
    const bool toChannel = selectedTargetType() == QLatin1String("channel");
    QStringList ids = toChannel ? g->targetChannelIds() : memberIdsOf(*g);
    if (ids.contains(id) || ids.size() >= (toChannel ? kMaxChannels : kMaxPeople))
        return;
    ids << id;
    busy_ = true;
    emit changed();
    WhisperGroupNotifier& store = container_->read(whisperGroupProvider(serverId_).notifier());
    const QString group = g->groupId();
    startDetached([](WhisperGroupsPanelModel* self, AliveToken alive, QString group, QCoro::Task<bool> t) -> QCoro::Task<void> {
        co_await std::move(t);
        // If another group was opened meanwhile, busy_ may already stand for an add to that one
        // and must be left alone.
        if (alive && self->selected_ == group) {
            self->busy_ = false;
            self->refresh();
        }
    }(this, alive_.token(), group, toChannel ? store.replaceChannels(group, ids) : store.replaceMembers(group, ids)));
}

void WhisperGroupsPanelModel::removeTarget(const QString& id)
{
    const WhisperGroup* g = selectedGroup();
    if (!g)
        return;
    const bool toChannel = selectedTargetType() == QLatin1String("channel");
    QStringList ids = toChannel ? g->targetChannelIds() : memberIdsOf(*g);
    ids.removeAll(id);
    WhisperGroupNotifier& store = container_->read(whisperGroupProvider(serverId_).notifier());
    const QString group = g->groupId();
    startDetached([](QCoro::Task<bool> t) -> QCoro::Task<void> { co_await std::move(t); }(
        toChannel ? store.replaceChannels(group, ids) : store.replaceMembers(group, ids)));
}

void WhisperGroupsPanelModel::deleteSelected()
{
    const WhisperGroup* g = selectedGroup();
    if (!g)
        return;
    startDetached([](WhisperGroupsPanelModel* self, AliveToken alive, QCoro::Task<bool> t) -> QCoro::Task<void> {
        co_await std::move(t);
        // Runs whatever the result was. The selection may be gone already, because the store
        // removes the group before the server answers and refresh then clears it.
        if (alive)
            self->back();
    }(this, alive_.token(), container_->read(whisperGroupProvider(serverId_).notifier()).deleteGroup(g->groupId())));
}

// Slots outside 1 to kWhisperSlots have no key to read and give an invalid QVariant.
QVariant WhisperGroupsPanelModel::slotBinding(int slot) const
{
    if (slot < 1 || slot > VoiceSettings::kWhisperSlots)
        return {};
    const std::optional<HotkeyBinding> b = container_->read(voiceSettingsProvider).whisperPttKey(slot);
    return b ? QVariant(b->toJson().toVariantMap()) : QVariant();
}

// A null binding stores nullopt for the slot. Slots out of range are ignored, which also holds for
// the key that create passes on.
void WhisperGroupsPanelModel::setSlotBinding(int slot, const QVariant& binding)
{
    if (slot >= 1 && slot <= VoiceSettings::kWhisperSlots)
        container_->read(voiceSettingsProvider.notifier()).setWhisperPttKey(slot, bindingFrom(binding));
}

QString WhisperGroupsPanelModel::slotLabel(int slot) const
{
    switch (slot) {
    case 1: return QCoreApplication::translate("WhisperGroupsPanelModel", "Whisper PTT — Group 1");
    case 2: return QCoreApplication::translate("WhisperGroupsPanelModel", "Whisper PTT — Group 2");
    case 3: return QCoreApplication::translate("WhisperGroupsPanelModel", "Whisper PTT — Group 3");
    case 4: return QCoreApplication::translate("WhisperGroupsPanelModel", "Whisper PTT — Group 4");
    default: return QCoreApplication::translate("WhisperGroupsPanelModel", "Whisper PTT — Group %1").arg(slot); // the same in both languages
    }
}

} // namespace ch
