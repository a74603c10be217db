/*
 * Turns the location and the watched providers into the values the shell's QML binds to, and
 * carries out the rail's and the sidebar's actions. A change of location, router, selection or
 * another watched source leads to rebuild(), which queues one pass: read the inputs, derive the
 * values, signal, then apply the rules that follow a selection or correct a channel. The
 * navigation these rules ask for runs one microtask later still. inputs_ and values_ are the
 * snapshot of the last pass, so getters built on them can trail the providers, while
 * selectedServer() and isAdmin() read the container directly.
 */
#include "features/shell/ShellWrapperModel.h"

#include "core/auth/AuthNotifier.h"
#include "core/router/Routes.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "features/common/ChannelContract.h"
#include "features/shell/ShellSources.h"

namespace ch {

ShellWrapperModel::ShellWrapperModel(QObject* parent) : ShellWrapperModel(ProviderContainer::app(), parent) {}

ShellWrapperModel::ShellWrapperModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
    subscriptions_ = ShellSources::watch(container, [this] { rebuild(); });
    // The selection has a listener of its own because a change there may also have to load
    // channels or leave the page, which a plain rebuild does not do.
    subscriptions_.push_back(container.listen(selectedServerProvider, [this](const auto*, const auto&) {
        onSelectionChanged();
    }));
    if (const auto& selected = container.read(selectedServerProvider)) {
        previousSelection_ = selected->serverId();
        // Selected while no shell was shown (joined from the landing page): its channels are not
        // in the lists yet, and no selection change will come to load them.
        ShellSources::loadChannelsUnlessShown(container, selected->serverId());
    }
    rebuild();
}

ShellWrapperModel::~ShellWrapperModel() = default;

void ShellWrapperModel::setLocation(const QString& location)
{
    if (location == location_)
        return;
    location_ = location;
    // Goes out before the queued pass has run, so a handler that reads the section here still gets
    // the one of the previous location.
    emit locationChanged();
    rebuild();
}

void ShellWrapperModel::setRouter(Router* router)
{
    if (router == router_)
        return;
    router_ = router;
    emit routerChanged();
    // go() drops a navigation while no router is set, so a pick or repair worked out earlier may
    // have been lost; a new pass works it out again.
    rebuild();
}

QString ShellWrapperModel::section() const
{
    switch (values_.section) {
    case ShellSection::servers:
        return QStringLiteral("servers");
    case ShellSection::settings:
        return QStringLiteral("settings");
    case ShellSection::admin:
        return QStringLiteral("admin");
    case ShellSection::mentions:
        return QStringLiteral("mentions");
    case ShellSection::home:
        break;
    }
    return QStringLiteral("home");
}

namespace {
QString memberPanelName(ShellValues::MemberPanel panel)
{
    switch (panel) {
    case ShellValues::MemberPanel::server:
        return QStringLiteral("server");
    case ShellValues::MemberPanel::groupDm:
        return QStringLiteral("groupDm");
    case ShellValues::MemberPanel::none:
        break;
    }
    return QStringLiteral("none");
}
} // namespace

QString ShellWrapperModel::memberPanel() const { return memberPanelName(values_.memberPanel); }
QString ShellWrapperModel::memberPanelKind() const { return memberPanelName(values_.memberPanelKind); }

QVariantList ShellWrapperModel::channels() const
{
    // Without a selection the loop skips each channel and the list stays empty; otherwise the
    // channels keep their order in the snapshot.
    QVariantList list;
    for (const ShellChannel& c : inputs_.channels) {
        if (!inputs_.selectedServerId || c.serverId != *inputs_.selectedServerId)
            continue;
        list.append(QVariantMap{{QStringLiteral("channelId"), c.channelId},
                                {QStringLiteral("name"), c.name},
                                {QStringLiteral("type"), c.type}});
    }
    return list;
}

QVariant ShellWrapperModel::selectedServer() const
{
    const std::optional<Server>& selected = container_->read(selectedServerProvider);
    return selected ? QVariant::fromValue(*selected) : QVariant();
}

bool ShellWrapperModel::isAdmin() const
{
    const User* user = authenticatedUser(container_->read(authNotifierProvider));
    return user && user->isAdmin();
}

void ShellWrapperModel::later(std::function<void()> step)
{
    // The steps capture this, so the token is tested first: a step still queued when the wrapper
    // is destroyed is dropped instead of running on a dead object.
    scheduleMicrotask([alive = alive_.token(), step = std::move(step)] {
        if (alive)
            step();
    });
}

void ShellWrapperModel::go(const QString& location)
{
    if (router_)
        router_->go(location);
}

void ShellWrapperModel::rebuild()
{
    // Several providers change in one step: one pass over their final values.
    if (rebuildPending_)
        return;
    rebuildPending_ = true;
    later([this] {
        // Cleared before the work, so a change this pass causes itself, such as the selectServer()
        // call below, can queue another pass.
        rebuildPending_ = false;
        ShellInputs next = ShellSources::read(container());
        next.path = location_;
        const ShellValues values = deriveShellValues(next);
        // Both members are replaced before either signal goes out, so a binding that reads again
        // on valuesChanged finds inputs and values of the same pass.
        inputs_ = std::move(next);
        values_ = values;
        emit valuesChanged();
        emit listsChanged();

        // Applied at once, yet the two rules below still judge by the snapshot taken above; the
        // new selection reaches them with the next pass.
        if (const std::optional<QString> follow = selectionToFollow(inputs_, values_))
            ShellSources::selectServer(container(), *follow);

        if (const std::optional<QString> pick = channelToPick(inputs_, values_)) {
            // The ids are copied because another pass may replace inputs_ before the queued step
            // runs. The dereference relies on channelToPick() answering none while no server is
            // selected.
            const QString serverId = *inputs_.selectedServerId;
            const QString channelId = *pick;
            later([this, serverId, channelId] {
                ShellSources::recordVisit(container(), serverId, channelId);
                go(Routes::channelPath(serverId, channelId));
            });
        }

        if (const std::optional<StaleChannelRepair> repair = staleChannelRepair(inputs_, values_)) {
            const QString serverId = *inputs_.selectedServerId;
            const std::optional<QString> channelId = repair->channelId;
            later([this, serverId, channelId] {
                // A repair without a channel falls back to the server's own page; with one, the
                // channel is recorded and selected before its page opens.
                if (!channelId) {
                    go(Routes::serverPath(serverId));
                    return;
                }
                ShellSources::recordVisit(container(), serverId, *channelId);
                ShellSources::selectChannel(container(), *channelId);
                go(Routes::channelPath(serverId, *channelId));
            });
        }
    });
}

void ShellWrapperModel::onSelectionChanged()
{
    const std::optional<Server>& selected = container_->read(selectedServerProvider);
    const std::optional<QString> previous = previousSelection_;
    // Stored before anything below acts. Going from A to B loads B's channels, A to none may lead
    // home, and A to A comes down to a rebuild.
    previousSelection_ = selected ? std::optional<QString>(selected->serverId()) : std::nullopt;
    if (selected && previous != selected->serverId()) {
        ShellSources::loadChannels(container(), selected->serverId());
    } else if (!selected && previous) {
        // The location as of now against the list as of now (the list may have changed in the
        // same step as the selection).
        ShellInputs now = ShellSources::read(container());
        now.path = location_;
        const ShellValues v = deriveShellValues(now);
        // Outside the servers section there is no server page to leave, and a server that is still
        // listed has merely lost its selection, so the page stays.
        if (v.section != ShellSection::servers || v.locationServerListed) {
            rebuild();
            return;
        }
        // The server of the location is gone (left, deleted): home.
        later([this] { go(QStringLiteral("/")); });
    }
    rebuild();
}

void ShellWrapperModel::selectServer(const QString& serverId)
{
    // Selection first, navigation last: the pass that the new location sets off then finds a
    // selection that already matches it.
    ShellSources::selectServer(container(), serverId);
    ShellSources::deselectDm(container());
    go(Routes::serverPath(serverId));
}

void ShellWrapperModel::goHome()
{
    // This can reach onSelectionChanged() while location_ is still the old server page; as long as
    // that server is listed the handler just rebuilds, and the go() below decides where to end up.
    ShellSources::clearSelection(container());
    ShellSources::deselectDm(container());
    go(QStringLiteral("/"));
}

void ShellWrapperModel::openMentions()
{
    ShellSources::clearSelection(container());
    ShellSources::deselectDm(container());
    go(QStringLiteral("/mentions"));
}

void ShellWrapperModel::tapChannel(const QString& channelId)
{
    if (!inputs_.selectedServerId)
        return;
    const QString serverId = *inputs_.selectedServerId;
    // An id the snapshot does not hold counts as not voice, so it is selected like a text channel.
    const bool voice = std::any_of(inputs_.channels.cbegin(), inputs_.channels.cend(),
                                   [&](const ShellChannel& c) { return c.channelId == channelId && c.isVoice(); });
    if (voice) {
        ShellSources::subscribeChannel(container(), channelId);
        ShellSources::joinVoice(container(), serverId, channelId);
        ShellSources::recordVisit(container(), serverId, channelId);
    } else {
        ShellSources::recordVisit(container(), serverId, channelId);
        ShellSources::selectChannel(container(), channelId);
    }
    go(Routes::channelPath(serverId, channelId));
}

} // namespace ch

namespace ch {

void ShellWrapperModel::ensureChannelSelected(const QString& channelId)
{
    // Compared with the provider's present state, not the snapshot, so a channel selected since
    // the last pass is not selected again.
    if (container().read(sharedChannelsProvider).selectedChannelId != channelId)
        ShellSources::selectChannel(container(), channelId);
}

} // namespace ch
