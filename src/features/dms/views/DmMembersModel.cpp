/*
 * Turns one direct message's member list into keyed rows and keeps them current. A change of the
 * list, of presence or of the signed-in user, like a change of either property, leads to refresh,
 * which rebuilds the complete row list and hands it to rows_. The known and total values are
 * tracked apart from the rows and have their own signal.
 */
#include "features/dms/views/DmMembersModel.h"

#include "core/auth/AuthNotifier.h"
#include "core/state/ProviderContainer.h"
#include "features/dms/DmListNotifier.h"
#include "features/common/PresenceContract.h"
#include "models/UserIdentity.h"

#include <QCoreApplication>

namespace ch {

// Both kinds of row built in refresh give their eight values in this role order, so a role added
// or moved here must be changed there too.
DmMembersModel::DmMembersModel(QObject* parent)
    : QObject(parent), rows_({"kind", "label", "userId", "displayName", "globalHandle", "isOwner", "isSelf", "identity"})
{
    if (!ProviderContainer::hasApp())
        return;
    ProviderContainer& c = ProviderContainer::app();
    const auto onChange = [this](const auto*, const auto&) { refresh(); };
    subs_.push_back(c.listen(dmListProvider, onChange));
    subs_.push_back(c.listen(sharedPresenceProvider, onChange));
    subs_.push_back(c.listen(currentUserIdProvider, onChange));
}

DmMembersModel::~DmMembersModel() = default;

void DmMembersModel::setDmChannelId(const QString& id)
{
    if (id == dmChannelId_)
        return;
    dmChannelId_ = id;
    emit dmChannelIdChanged();
    refresh();
}

void DmMembersModel::setGrouped(bool grouped)
{
    if (grouped == grouped_)
        return;
    grouped_ = grouped;
    emit groupedChanged();
    refresh();
}

// Without an app container or an id, dm stays null and the rows end up empty, so a cleared id also
// empties the view.
void DmMembersModel::refresh()
{
    const DmChannel* dm = nullptr;
    QList<KeyedRow> present, offline;
    if (ProviderContainer::hasApp() && !dmChannelId_.isEmpty()) {
        ProviderContainer& c = ProviderContainer::app();
        dm = c.read(dmListProvider).find(dmChannelId_);
        const PresenceState& presence = c.read(sharedPresenceProvider);
        const QString me = c.read(currentUserIdProvider).value_or(QString());
        for (const DmChannelMember& m : dm ? dm->members() : QList<DmChannelMember>()) {
            // With grouping off the status is ignored and each member goes to present, which keeps
            // member order.
            const UserStatus st = presence.getPresence(m.userId());
            (grouped_ && (st == UserStatus::offline || st == UserStatus::invisible) ? offline : present)
                .append(KeyedRow{QStringLiteral("m:") + m.userId(),
                                 {QStringLiteral("member"), QString(), m.userId(), m.displayName(), m.globalHandle(),
                                  m.role() == QLatin1String("owner"), !me.isEmpty() && m.userId() == me,
                                  QVariant::fromValue(UserIdentity::fromDmMember(m))}});
        }
    }
    QList<KeyedRow> rows;
    // An empty section adds no header. With 3 present and 1 offline the result is six rows: a
    // header counting 3, three members, a header counting 1, one member. The count is read before
    // the members are moved out.
    const auto section = [&](const QString& key, const QString& title, QList<KeyedRow>& members) {
        if (members.isEmpty())
            return;
        rows.append(KeyedRow{key, {QStringLiteral("header"), title + QStringLiteral(" — ") + QString::number(members.size()),
                                   QString(), QString(), QString(), false, false, QVariant()}});
        rows.append(std::move(members));
    };
    if (grouped_) {
        section(QStringLiteral("h:present"), QCoreApplication::translate("DmMemberSidebarPanel", "Members").toUpper(), present);
        section(QStringLiteral("h:offline"), QStringLiteral("OFFLINE"), offline);
    } else {
        rows = std::move(present);
    }
    rows_.apply(std::move(rows));
    const bool known = dm != nullptr;
    const int total = dm ? int(dm->members().size()) : 0;
    // A presence change alters rows but neither of these values, so it ends here without the
    // signal.
    if (known == known_ && total == total_)
        return;
    known_ = known;
    total_ = total;
    emit changed();
}

} // namespace ch
