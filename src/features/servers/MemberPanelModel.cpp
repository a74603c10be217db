/*
 * Keeps the rows of a member panel in step with the settings store, the presence map and the
 * signed-in user. Changes from these sources and of the language pass through scheduleRebuild(),
 * which folds a burst into one rebuild(), while a new server id rebuilds at once. A rebuild groups
 * the members, hands the rows to the keyed list and notes each member's index. The lookups by user
 * id read the store directly and use those indexes only as a hint.
 */
#include "features/servers/MemberPanelModel.h"

#include "features/servers/MemberPresence.h"
#include "features/servers/ServerSettingsState.h"

#include "core/auth/AuthNotifier.h"
#include "core/state/Microtask.h"
#include "core/utils/LanguageChange.h"

#include <QCoreApplication>

namespace ch {

MemberPanelModel::MemberPanelModel(QObject* parent) : MemberPanelModel(ProviderContainer::app(), parent) {}

MemberPanelModel::MemberPanelModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container), rows_(memberPanelRoleNames())
{
    subscriptions_.push_back(container.listen(currentUserIdProvider, [this](const auto*, const auto&) { scheduleRebuild(); }));
    for (Subscription& s : MemberPresence::watch(container, [this] { scheduleRebuild(); }))
        subscriptions_.push_back(std::move(s));
    onLanguageChange(this, [this] { scheduleRebuild(); });
}

MemberPanelModel::~MemberPanelModel() = default;

void MemberPanelModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    emit serverIdChanged();
    // Drops the old server's subscription first; with an empty id none replaces it.
    settings_ = {};
    if (!serverId.isEmpty())
        settings_ = container_->listen(serverSettingsProvider(serverId), [this](const auto*, const auto&) { scheduleRebuild(); });
    rebuild();
}

void MemberPanelModel::scheduleRebuild()
{
    if (pending_)
        return;
    pending_ = true;
    // The task can run after the model is gone, so the guard is tested before any member is
    // touched.
    scheduleMicrotask([this, guard = QPointer<MemberPanelModel>(this)] {
        if (!guard)
            return;
        // Cleared before the rebuild, so a change reported while it runs queues another one.
        pending_ = false;
        rebuild();
    });
}

void MemberPanelModel::rebuild()
{
    if (serverId_.isEmpty()) {
        rows_.apply({});
        loading_ = false;
        memberCount_ = 0;
        viewerRank_ = -1;
        positions_.clear();
        emit changed();
        return;
    }
    const ServerSettingsState& state = container_->read(serverSettingsProvider(serverId_));
    const QString viewer = container_->read(currentUserIdProvider).value_or(QString());
    const QString label = QCoreApplication::translate("MemberPanel", "Members");
    const PresenceMap presence = MemberPresence::map(*container_, state.members);
    rows_.apply(memberPanelRows(groupMembersByPresence(state.members, label, presence, state.roles), viewer));
    // Refilled before rankOf() below, which looks the viewer up through these indexes.
    positions_.clear();
    positions_.reserve(state.members.size());
    for (qsizetype i = 0; i < state.members.size(); ++i)
        positions_.insert(state.members[i].userId(), i);
    loading_ = state.isLoading;
    memberCount_ = int(state.members.size());
    viewerRank_ = viewer.isEmpty() ? -1 : rankOf(viewer);
    emit changed();
}

const Member* MemberPanelModel::find(const QString& userId) const
{
    if (serverId_.isEmpty() || userId.isEmpty())
        return nullptr;
    const ServerSettingsState& state = container_->read(serverSettingsProvider(serverId_));
    const qsizetype at = positions_.value(userId, -1);
    // The index may be stale: if it says 3 and the list has shrunk to 3 entries, the bounds test
    // fails and the search decides. The pointer leads into the store's list, so use it before the
    // state can change.
    if (at >= 0 && at < state.members.size() && state.members[at].userId() == userId)
        return &state.members[at];
    return state.findMember(userId);
}

int MemberPanelModel::rankOf(const QString& userId) const
{
    const Member* member = find(userId);
    if (!member)
        return -1;
    const std::optional<qint64> rank = memberRoleRank(member->roleIds(), container_->read(serverSettingsProvider(serverId_)).roles);
    // A role at position 0 gives rank 0, distinct from -1 for an unknown member or one without a
    // listed role.
    return rank ? int(*rank) : -1;
}

QVariant MemberPanelModel::memberOf(const QString& userId) const
{
    const Member* member = find(userId);
    return member ? QVariant::fromValue(*member) : QVariant();
}

} // namespace ch
