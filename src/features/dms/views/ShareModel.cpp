/*
 * Builds the filtered list of places a message can be shared to and sends a caption and files to
 * the chosen one. refresh() rebuilds the whole list from the providers, the loaded channels and
 * the query, and runs again when one of these changes. The constructor starts loadChannels(), so
 * the list can appear before the channels do. send() takes a row's destination map, turns a friend
 * into a direct message, uploads, sends and reports through done. The work can outlive the model,
 * so a token or weak pointer is checked before members are touched after an await.
 */
#include "features/dms/views/ShareModel.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/permissions/PermissionChecker.h"
#include "core/router/Routes.h"
#include "core/servers/ServerState.h"
#include "core/state/Clock.h"
#include "core/state/ProviderContainer.h"
#include "features/common/AttachmentUploadPipeline.h"
#include "features/dms/DmListNotifier.h"
#include "features/common/FriendsContract.h"
#include "models/UserIdentity.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJSEngine>
#include <QPointer>

namespace ch {

namespace {
// Null when no application container is set. Each caller checks for that, so the model then shows
// no rows and sends nothing.
ProviderContainer* app()
{
    return ProviderContainer::hasApp() ? &ProviderContainer::app() : nullptr;
}



// One server's channels from its own backend; none when that fails.
QCoro::Task<QList<Channel>> channelsOf(std::shared_ptr<ApiClient> api, QString serverId, QString csUrl)
{
    try {
        // The arguments are taken by value and the ChannelApi is held in the coroutine's frame, so
        // all of them last through the suspension.
        std::unique_ptr<ChannelApi> channels = api->channels();
        co_return co_await channels->getChannels(serverId, csUrl);
    } catch (...) {
        // A failure ends here as an empty list, so one server cannot cut short the loop in
        // loadChannels() that awaits them all.
        co_return QList<Channel>{};
    }
}

} // namespace

// The role names given to rows_ fix the order of values in each KeyedRow that refresh() builds:
// kind, label, identity, icon, destination. A change to one needs the same change to the other.
ShareModel::ShareModel(QObject* parent)
    : QObject(parent), rows_({"kind", "label", "identity", "icon", "destination"})
{
    if (ProviderContainer* c = app()) {
        // The new and old values are ignored because refresh() reads every provider again, which
        // lets one callback serve all three subscriptions.
        const auto onChange = [this](const auto*, const auto&) { refresh(); };
        subs_.push_back(c->listen(dmListProvider, onChange));
        subs_.push_back(c->listen(sharedFriendsProvider, onChange));
        subs_.push_back(c->listen(serverProvider, onChange));
        startGuarded(loadChannels());
    }
    // Fills the list at once with direct messages, groups and friends. Channels follow when
    // loadChannels() calls refresh() itself.
    refresh();
}

void ShareModel::setQuery(const QString& query)
{
    // The text is normalised before the comparison, so going from "gen" to "Gen " neither signals
    // nor rebuilds. matches() in refresh() relies on query_ being in lower case.
    const QString q = query.trimmed().toLower();
    if (q == query_)
        return;
    query_ = q;
    emit queryChanged();
    refresh();
}

QCoro::Task<void> ShareModel::loadChannels()
{
    // Taken before the first await, while the model surely exists. After each stage of waiting the
    // token is checked before any member is used.
    const AliveToken alive = alive_.token();
    ProviderContainer* c = app();
    std::shared_ptr<ApiClient> api = c ? c->read(apiClientProvider) : nullptr;
    QList<Server> servers;
    if (api) {
        try {
            std::unique_ptr<ServerApi> serverApi = api->servers();
            servers = co_await serverApi->getServers();
        } catch (...) {
        }
    }
    // When the servers could not be read, the list is empty and the code still runs to the end, so
    // channelsLoaded_ becomes true and a view waiting for it does not wait forever.
    if (!alive)
        co_return;
    // Every server's request goes out before the first answer is awaited.
    std::vector<QCoro::Task<QList<Channel>>> pending;
    // A QCoro task starts running when it is created, so filling this vector is what sends the
    // requests. Creating each task inside the awaiting loop would make the servers wait for one
    // another.
    pending.reserve(servers.size());
    for (const Server& server : servers) {
        csUrls_.insert(server.serverId(), server.csUrl());
        pending.push_back(channelsOf(api, server.serverId(), server.csUrl()));
    }
    // Collected in a local, as the model may be destroyed during this loop. The member is replaced
    // in one step after the check below.
    QHash<QString, QList<Channel>> loaded;
    for (qsizetype i = 0; i < servers.size(); ++i)
        loaded.insert(servers[i].serverId(), co_await std::move(pending[size_t(i)]));
    if (!alive)
        co_return;
    channelsByServer_ = std::move(loaded);
    channelsLoaded_ = true;
    // The rows are rebuilt before changed() goes out, so a handler that sees channelsLoaded true
    // also finds the channels in the list.
    refresh();
    emit changed();
}

ShareModel::~ShareModel() = default;

// Rebuilds the full list each time and hands it to rows_ in one call. The sections come in a fixed
// order: the servers, direct messages, groups, friends.
void ShareModel::refresh()
{
    QList<KeyedRow> out;
    ProviderContainer* c = app();
    if (!c) {
        rows_.apply({});
        return;
    }
    // Only the text is lowered here, since query_ already is: "gen" matches "General". An empty
    // query matches everything.
    const auto matches = [this](const QString& text) { return query_.isEmpty() || text.toLower().contains(query_); };
    const QString me = c->read(currentUserIdProvider).value_or(QString());
    // A section: its header, then its destinations (left out without any).
    const auto section = [&out](const QString& key, const QString& title, const QList<QVariantMap>& destinations) {
        if (destinations.isEmpty())
            return;
        // The "h:" prefix keeps header keys apart from destination keys, which start with their
        // kind. Server s1 with channel c7 gives "h:server:s1" followed by "channel:c7".
        out.append(KeyedRow{QStringLiteral("h:") + key, {QStringLiteral("header"), title, QVariant(), QString(), QVariant()}});
        for (const QVariantMap& d : destinations) {
            const QString kind = d.value(QStringLiteral("kind")).toString();
            // A friend's map has no "id", only "userId", because no direct message has been looked
            // up for it yet. send() does that.
            const QString id = d.value(kind == QLatin1String("friend") ? QStringLiteral("userId") : QStringLiteral("id")).toString();
            // The whole map travels as the last role, so a view can pass it back to send()
            // unchanged.
            out.append(KeyedRow{kind + QLatin1Char(':') + id,
                                {kind, d.value(QStringLiteral("label")), d.value(QStringLiteral("identity")),
                                 d.value(QStringLiteral("icon")), d}});
        }
    };

    // Every server's channels that take messages from the user, in the rail's order of servers.
    for (const Server& server : c->read(serverProvider).servers) {
        QList<QVariantMap> rows;
        // value() gives an empty list for a server whose channels are not loaded or failed, and
        // section() then leaves out its header too.
        for (const Channel& ch : channelsByServer_.value(server.serverId())) {
            if (ch.type() != ChannelType::text && ch.type() != ChannelType::announcement)
                continue;
            if (!PermissionChecker::allowsUnlessUnknown(PermissionChecker::givenOrUnknown(ch.myPermissions()),
                                                        PermissionBits::SendMessages))
                continue;
            // A match on the server's name keeps all its channels that passed the checks above,
            // even when their own names do not match.
            if (!matches(ch.name()) && !matches(server.name()))
                continue;
            rows.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("channel")},
                                    {QStringLiteral("label"), ch.name()},
                                    {QStringLiteral("id"), ch.channelId()},
                                    {QStringLiteral("serverId"), server.serverId()},
                                    {QStringLiteral("csUrl"), csUrls_.value(server.serverId(), server.csUrl())},
                                    {QStringLiteral("icon"), QStringLiteral("channel")}});
        }
        section(QStringLiteral("server:") + server.serverId(),
                (QCoreApplication::translate("ShareSheet", "Channels") + QStringLiteral(" · ") + server.name()).toUpper(), rows);
    }

    QList<QVariantMap> dms, groups;
    for (const DmChannel& dm : c->read(dmListProvider).dmChannels) {
        const QList<DmChannelMember> others = dmOthers(dm, me);
        if (!dm.isGroup()) {
            // With nobody else among the members there is no name to show, so a fixed label stands
            // in and the identity stays null. The query is matched against that label as well.
            const QString label = others.isEmpty() ? QCoreApplication::translate("ShareSheet", "Direct Message") : others.first().displayName();
            if (!matches(label))
                continue;
            dms.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("dm")},
                                   {QStringLiteral("label"), label},
                                   {QStringLiteral("id"), dm.dmChannelId()},
                                   {QStringLiteral("identity"), others.isEmpty() ? QVariant()
                                                                                 : QVariant::fromValue(UserIdentity::fromDmMember(others.first()))},
                                   {QStringLiteral("icon"), QString()}});
        } else {
            // A missing name and an empty one are treated alike: the label becomes the others'
            // display names, such as "Ana, Ben".
            QString label = dm.name().value_or(QString());
            if (label.isEmpty()) {
                QStringList names;
                for (const DmChannelMember& m : others)
                    names.append(m.displayName());
                label = names.join(QStringLiteral(", "));
            }
            if (!matches(label))
                continue;
            // A group has the kind "dm" as well, so send() treats it just like a one-to-one
            // conversation. Only the icon and the missing identity set it apart.
            groups.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("dm")},
                                      {QStringLiteral("label"), label},
                                      {QStringLiteral("id"), dm.dmChannelId()},
                                      {QStringLiteral("icon"), QStringLiteral("group")}});
        }
    }
    section(QStringLiteral("dms"), QCoreApplication::translate("ShareSheet", "Direct Messages").toUpper(), dms);
    section(QStringLiteral("groups"), QCoreApplication::translate("ShareSheet", "Group DMs").toUpper(), groups);

    QList<QVariantMap> friends;
    for (const Friendship& f : c->read(sharedFriendsProvider).accepted()) {
        const User& u = f.friendUser();
        if (!matches(u.displayName()))
            continue;
        friends.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("friend")},
                                   {QStringLiteral("label"), u.displayName()},
                                   {QStringLiteral("userId"), u.userId()},
                                   {QStringLiteral("identity"), QVariant::fromValue(UserIdentity::fromUser(u))},
                                   {QStringLiteral("icon"), QString()}});
    }
    section(QStringLiteral("friends"), QCoreApplication::translate("ShareSheet", "Friends").toUpper(), friends);
    rows_.apply(std::move(out));
}

void ShareModel::send(const QVariantMap& destination, const QString& caption, const QStringList& files, const QJSValue& done)
{
    ProviderContainer* c = app();
    // One send runs at a time. A call made while another is under way is dropped, and its done is
    // not called.
    if (!c || sending_)
        return;
    sending_ = true;
    // The arguments are captured by copy because the coroutine goes on after send() has returned.
    // self turns null when the model is destroyed, but the message is still sent.
    startGuarded([=, self = QPointer<ShareModel>(this)]() -> QCoro::Task<void> {
        QVariantMap used = destination;
        QVariantMap result{{QStringLiteral("ok"), false}};
        const QString text = caption.trimmed();
        const QString kind = destination.value(QStringLiteral("kind")).toString();
        try {
            QString targetId = destination.value(QStringLiteral("id")).toString();
            if (kind == QLatin1String("friend")) {
                // The conversation must exist before anything else, since both the uploads and the
                // message need its id. used is updated with it, so done receives a destination
                // that can be reused as a "dm".
                const std::optional<QString> dm =
                    co_await c->read(dmListProvider.notifier()).openOrCreateDm(destination.value(QStringLiteral("userId")).toString());
                if (!dm)
                    throw std::runtime_error("no direct message");
                targetId = *dm;
                used.insert(QStringLiteral("kind"), QStringLiteral("dm"));
                used.insert(QStringLiteral("id"), targetId);
            }
            QStringList ids;
            QStringList failed;
            const QString serverId = destination.value(QStringLiteral("serverId")).toString();
            const QString csUrl = destination.value(QStringLiteral("csUrl")).toString();
            if (!files.isEmpty()) {
                // The upload pipeline speaks to the selected server.
                if (kind == QLatin1String("channel") && c->read(serverProvider).selectedServerId != std::optional<QString>(serverId))
                    c->read(serverProvider.notifier()).selectServer(serverId);
                const std::optional<User>& user = c->read(currentUserProvider);
                // The pipeline is told whether the target is a direct message, and gets the user's
                // upload limit when a user is known.
                auto uploads = std::make_unique<AttachmentUploadPipeline>(
                    c->read(attachmentApiProvider), kind != QLatin1String("channel"), targetId,
                    user ? std::optional<qint64>(user->maxUploadBytes()) : std::nullopt);
                co_await uploads->addFiles(files);
                QElapsedTimer waited;
                waited.start();
                // An attachment being scanned counts as busy only until it has an id, as the
                // message needs no more than that id.
                const auto busy = [&] {
                    for (const PendingAttachment& a : uploads->items())
                        if (a.status() == PendingStatus::picking || a.status() == PendingStatus::uploading
                            || (a.status() == PendingStatus::scanning && !a.attachmentId()))
                            return true;
                    return false;
                };
                // Polls every 200 ms for at most 360,000 ms, which is six minutes. After that the
                // send goes on with the ids the pipeline offers by then.
                while (busy() && waited.elapsed() < 360'000)
                    co_await ClockDelay{std::chrono::milliseconds(200)};
                ids = uploads->attachmentIdsForSend();
                for (const PendingAttachment& a : uploads->items())
                    if (a.status() == PendingStatus::rejected || a.status() == PendingStatus::blocked)
                        failed.append(a.filename());
                // Refused files alone do not stop the send: with one usable file or some text it
                // goes ahead, and the refused names are reported in "failed". With neither, there
                // is no message to make.
                if (ids.isEmpty() && text.isEmpty())
                    throw std::runtime_error("nothing to send");
            }
            // Having no attachments is passed as nullopt, not as an empty list.
            const std::optional<QStringList> attachmentIds = ids.isEmpty() ? std::nullopt : std::optional<QStringList>(ids);
            std::shared_ptr<ApiClient> api = c->read(apiClientProvider);
            // Without files the caption is sent exactly as typed; with files its trimmed form is
            // used. An empty csUrl is passed as nullopt.
            if (kind == QLatin1String("channel"))
                co_await api->messages()->sendMessage(targetId, files.isEmpty() ? caption : text, attachmentIds, false,
                                                      std::nullopt, csUrl.isEmpty() ? std::nullopt : std::optional(csUrl));
            else
                co_await api->dms()->sendDmMessage(targetId, files.isEmpty() ? caption : text, std::nullopt, attachmentIds);
            result.insert(QStringLiteral("ok"), true);
            result.insert(QStringLiteral("failed"), failed);
            // Navigation belongs to the sheet, so the selection and the route are left alone when
            // the model is gone by now.
            if (self) {
                // Open the destination.
                if (kind == QLatin1String("channel")) {
                    c->read(serverProvider.notifier()).selectServer(serverId);
                    result.insert(QStringLiteral("route"), Routes::channelPath(serverId, targetId));
                } else {
                    c->read(serverProvider.notifier()).clearSelection();
                    result.insert(QStringLiteral("route"), Routes::dmPath(targetId));
                }
            }
        } catch (...) {
            // ok is set back to false because an exception thrown after it became true also ends
            // up here.
            result.insert(QStringLiteral("ok"), false);
        }
        result.insert(QStringLiteral("destination"), used);
        // The label comes from the original destination, so a friend's name is kept although the
        // kind is now "dm".
        result.insert(QStringLiteral("label"), destination.value(QStringLiteral("label")));
        if (!self)
            co_return;
        // Cleared before done is called, so the callback may start another send.
        self->sending_ = false;
        if (done.isCallable()) {
            QJSEngine* engine = qjsEngine(self.data());
            QJSValue fn = done;
            // Without a QML engine for this object the result map cannot be converted, and done is
            // called with undefined.
            fn.call({engine ? engine->toScriptValue(result) : QJSValue()});
        }
    });
}

} // namespace ch
