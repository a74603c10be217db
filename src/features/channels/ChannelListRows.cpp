/*
 * Builds what the channel sidebar shows from a ChannelState and a few flags, without changing the
 * state. channelListRows filters the channels by permission, lets buildLayout arrange them under
 * their categories and flattens that tree into keyed rows, whose values follow the order of
 * channelListRoleNames. Unread counts come from the state and are summed for a collapsed category.
 * The two menu builders turn permission bits and a mute flag into maps with a translated text and
 * a fixed value.
 */
#include "features/channels/ChannelListRows.h"

#include "features/common/ChannelLayout.h"

#include "core/permissions/PermissionChecker.h"
#include "models/Enum.h"
#include "shared/widgets/message_text/EmojiTokens.h"

#include <QCoreApplication>

#include <algorithm>

namespace ch {

namespace {

// The context must be the one given to QT_TRANSLATE_NOOP below; under another one the lookup finds
// nothing and the source text is shown.
QString listTr(const char* text)
{
    return QCoreApplication::translate("ChannelList", text);
}

// Optional keys are left out rather than set empty. The value is not translated, so code can
// compare it in any language.
QVariantMap entry(const QString& text, const char* value, const char* icon = nullptr, bool destructive = false)
{
    QVariantMap m{{QStringLiteral("text"), text}, {QStringLiteral("value"), QLatin1String(value)}};
    if (icon)
        m.insert(QStringLiteral("iconName"), QLatin1String(icon));
    if (destructive)
        m.insert(QStringLiteral("color"), QStringLiteral("#ED4245"));
    return m;
}

const QVariantMap divider{{QStringLiteral("divider"), true}};

} // namespace

// The order is a contract: both row initialisers in channelListRows list their 13 values in this
// sequence, so a role added or moved here needs the same change there.
QList<QByteArray> channelListRoleNames()
{
    return {"kind", "channelId", "categoryId", "name", "rawName", "type", "indent", "collapsed",
            "selected", "unread", "badge", "userLimit", "locked"};
}

QString unreadBadgeText(int count)
{
    if (count <= 0)
        return {};
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

// A channel without a category matches no id and is left out of the sum.
int categoryUnreadCount(const ChannelState& state, const QString& categoryId)
{
    int sum = 0;
    for (const Channel& c : state.channels)
        if (c.categoryId() == categoryId)
            sum += state.unreadOf(c.channelId());
    return sum;
}

QList<KeyedRow> channelListRows(const ChannelState& state)
{
    QList<Channel> visible;
    visible.reserve(state.channels.size());
    for (const Channel& c : state.channels)
        if (PermissionChecker::has(c.myPermissions(), PermissionBits::ViewChannel))
            visible.append(c);
    const ChannelTree tree = buildLayout(visible, state.categories);
    const QString selected = state.selectedChannelId.value_or(QString());

    QList<KeyedRow> rows;
    rows.reserve(visible.size() + state.categories.size());
    const auto addChannel = [&](const Channel& c, int indent) {
        const int unread = state.unreadOf(c.channelId());
        const bool voice = c.type() == ChannelType::voice;
        const bool separator = c.type() == ChannelType::separator;
        // The view shows the limit after the number of people in the channel now.
        const qint64 limit = voice ? std::max<qint64>(c.userLimit(), 0) : 0;
        // The prefixes "ch:" and "cat:" keep a channel and a category with equal ids apart as row
        // keys. A voice channel with limit 10 and 3 unread gets unread 3 but an empty badge.
        rows.append(KeyedRow{QStringLiteral("ch:") + c.channelId(),
                             {separator ? QStringLiteral("separator") : QStringLiteral("channel"), c.channelId(),
                              c.categoryId().value_or(QString()), applyEmojiShortcodes(c.name()), c.name(),
                              enumNameString(c.type()), indent, false, c.channelId() == selected, unread,
                              limit > 0 ? QString() : unreadBadgeText(unread), limit, c.passwordProtected()}});
    };
    for (const RailNode& node : tree) {
        if (const auto* channel = std::get_if<ChannelNode>(&node)) {
            addChannel(channel->channel, 0);
            continue;
        }
        const auto& category = std::get<CategoryNode>(node);
        const QString id = category.category.categoryId();
        const bool collapsed = state.categoryCollapsed.value(id, false);
        // An open category reports 0 because its channel rows carry their own counts; collapsed
        // over channels with 2 and 5 unread it reports 7.
        const int unread = collapsed ? categoryUnreadCount(state, id) : 0;
        // Shortcodes are replaced before the upper-casing, which would otherwise change their
        // letters.
        rows.append(KeyedRow{QStringLiteral("cat:") + id,
                             {QStringLiteral("category"), QString(), id,
                              applyEmojiShortcodes(category.category.name()).toUpper(), category.category.name(),
                              QString(), 0, collapsed, false, unread, unreadBadgeText(unread), qint64(0), false}});
        if (!collapsed)
            for (const Channel& c : category.channels)
                addChannel(c, 1);
    }
    return rows;
}

QVariantList categoryMenuEntries(qint64 permissions)
{
    if (!PermissionChecker::canManageChannels(permissions))
        return {};
    return {entry(listTr(QT_TRANSLATE_NOOP("ChannelList", "Edit Category Name")), "edit", "pencil"),
            entry(listTr(QT_TRANSLATE_NOOP("ChannelList", "Category Permissions")), "permissions", "shield"),
            entry(listTr(QT_TRANSLATE_NOOP("ChannelList", "Delete Category")), "delete", "trash2", true)};
}

QVariantList channelMenuEntries(qint64 permissions, bool muted)
{
    // The value is "mute" in both states, so the receiver has to toggle; only label and icon
    // depend on the flag.
    QVariantList items{entry(listTr(QT_TRANSLATE_NOOP("ChannelList", "Copy Channel ID")), "copy_id", "copy"), divider,
                       entry(muted ? listTr(QT_TRANSLATE_NOOP("ChannelList", "Unmute Channel")) : listTr(QT_TRANSLATE_NOOP("ChannelList", "Mute Channel")), "mute",
                             muted ? "bell" : "bellOff")};
    if (PermissionChecker::canManageChannels(permissions))
        items << divider << entry(listTr(QT_TRANSLATE_NOOP("ChannelList", "Channel Permissions")), "permissions", "shield")
              << entry(listTr(QT_TRANSLATE_NOOP("ChannelList", "Edit Channel")), "edit", "pencil")
              << entry(listTr(QT_TRANSLATE_NOOP("ChannelList", "Delete Channel")), "delete", "trash2", true);
    return items;
}

} // namespace ch
