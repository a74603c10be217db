/*
 * Turns one server's permission bits into the list of settings categories and remembers which
 * category is shown. Setting the server id subscribes to that server's settings store, and a
 * change of its loading flag or permission bits emits categoriesChanged, on which the view reads
 * categories() and loading() again. Both getters read the store anew and keep no copy, so the list
 * follows the current bits. One constant table gives order, labels and icons, and categoryIdsFor
 * decides which of its rows appear.
 */
#include "features/servers/ServerSettingsViewModel.h"

#include "features/servers/ServerSettingsState.h"

#include "core/permissions/PermissionBits.h"
#include "core/permissions/PermissionChecker.h"

#include <QCoreApplication>

namespace ch {

// Without a running client (a view built on its own) there is nothing to show.
ServerSettingsViewModel::ServerSettingsViewModel(QObject* parent)
    : QObject(parent), container_(ProviderContainer::hasApp() ? &ProviderContainer::app() : nullptr)
{
}

ServerSettingsViewModel::ServerSettingsViewModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
}

void ServerSettingsViewModel::setServerId(const QString& serverId)
{
    // A repeated assignment of the same id keeps the subscription and the chosen category.
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    store_ = {};
    if (!serverId.isEmpty() && container_)
        store_ = container_->listen(serverSettingsProvider(serverId).select([](const ServerSettingsState& s) {
            // Only the values that the two getters use are selected; roles, members and bans play
            // no part in the category list.
            return std::make_pair(s.isLoading, s.permissions);
        }),
                                    [this](const auto*, const auto&) { emit categoriesChanged(); });
    // A different server starts on the first category again. All fields are set before the first
    // signal, so handlers read the new state.
    selected_ = QStringLiteral("overview");
    emit serverIdChanged();
    emit categoriesChanged();
    emit selectedChanged();
}

namespace {

// The categories in display order. `label` is translated unless it reads the same in every
// language; `ready` marks those whose panel exists in this build.
struct Category {
    const char* id;
    const char* label;
    bool translated;
    const char* icon;
    bool ready;
};
// The translation context here must stay the one that categories() passes to translate(), or the
// marked labels are not found.
constexpr Category categoryTable[] = {
    {"overview", QT_TRANSLATE_NOOP("ServerSettings", "General"), true, "settings", true},
    {"channels", "Channels", false, "hash", true},
    {"roles", QT_TRANSLATE_NOOP("ServerSettings", "Roles"), true, "shield", true},
    {"uploads", "Uploads", false, "paperclip", false},
    {"members", QT_TRANSLATE_NOOP("ServerSettings", "Members"), true, "users", true},
    {"moderation", "Moderation", false, "ban", true},
    {"whisper", QT_TRANSLATE_NOOP("ServerSettings", "Whisper"), true, "mic", true},
    {"soundboard", "Soundboard", false, "eighthNote", true},
    {"emojis", "Emoji", false, "smile", true},
    // Only for those who may manage roles (or administer the server).
    {"mentions", QT_TRANSLATE_NOOP("ServerSettings", "Mentions"), true, "atSign", true},
};

} // namespace

QStringList ServerSettingsViewModel::categoryIdsFor(qint64 permissions)
{
    QStringList ids;
    for (const Category& c : categoryTable) {
        if (!c.ready)
            continue;
        // Bits without the right to manage roles give eight ids, overview to emojis without
        // uploads; with it, mentions follows as the ninth.
        if (qstrcmp(c.id, "mentions") == 0 && !PermissionChecker::canManageRoles(permissions))
            continue;
        ids << QLatin1String(c.id);
    }
    return ids;
}

QVariantList ServerSettingsViewModel::categories() const
{
    if (serverId_.isEmpty() || !container_)
        return {};
    // The state starts with permissions 0, so the list is provisional until the load brings the
    // user's bits.
    const qint64 bits = container_->read(serverSettingsProvider(serverId_)).permissions;
    const QStringList ids = categoryIdsFor(bits);
    QVariantList out;
    for (const Category& c : categoryTable) {
        if (!ids.contains(QLatin1String(c.id)))
            continue;
        const QString label = c.translated ? QCoreApplication::translate("ServerSettings", c.label) : QString::fromLatin1(c.label);
        out.append(QVariantMap{{QStringLiteral("id"), QLatin1String(c.id)},
                               {QStringLiteral("label"), label},
                               {QStringLiteral("icon"), QLatin1String(c.icon)}});
    }
    return out;
}

void ServerSettingsViewModel::setSelected(const QString& id)
{
    if (id == selected_)
        return;
    selected_ = id;
    emit selectedChanged();
}

bool ServerSettingsViewModel::loading() const
{
    // Without a server or a container the view sees a load in progress, not an empty but finished
    // list.
    return serverId_.isEmpty() || !container_ || container_->read(serverSettingsProvider(serverId_)).isLoading;
}

} // namespace ch
