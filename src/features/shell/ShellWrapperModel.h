#pragma once

#include "core/router/Router.h"
#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"
#include "features/shell/ShellRules.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

// The logic of the frame around every signed-in page (`_AppShellWrapper`): from the location
// and the watched state it works out the section, the active rail buttons, whether the channel
// sidebar, the member panel and the bottom call bar show; it keeps the selected server in step
// with the location, picks a channel for a server opened without one, repairs a location whose
// channel is gone, and carries out the rail's and the sidebar's actions. Every navigation it
// makes itself runs in a microtask after the change and is dropped once the wrapper is gone.
class ShellWrapperModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(ch::Router* router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(QString section READ section NOTIFY valuesChanged)
    Q_PROPERTY(bool homeActive READ homeActive NOTIFY valuesChanged)
    Q_PROPERTY(bool adminActive READ adminActive NOTIFY valuesChanged)
    Q_PROPERTY(bool mentionsActive READ mentionsActive NOTIFY valuesChanged)
    Q_PROPERTY(bool settingsActive READ settingsActive NOTIFY valuesChanged)
    Q_PROPERTY(bool serverSettings READ serverSettings NOTIFY valuesChanged)
    Q_PROPERTY(bool showChannelSidebar READ showChannelSidebar NOTIFY valuesChanged)
    Q_PROPERTY(bool inVoiceChannel READ inVoiceChannel NOTIFY valuesChanged)
    // "none", "server" or "groupDm".
    Q_PROPERTY(QString memberPanel READ memberPanel NOTIFY valuesChanged)
    Q_PROPERTY(QString memberPanelKind READ memberPanelKind NOTIFY valuesChanged)
    // The direct message on screen (empty when none is), for the group member sidebar.
    Q_PROPERTY(QString activeDmId READ activeDmId NOTIFY valuesChanged)
    Q_PROPERTY(bool showBottomCallBar READ showBottomCallBar NOTIFY valuesChanged)
    Q_PROPERTY(QString selectedServerId READ selectedServerId NOTIFY valuesChanged)
    Q_PROPERTY(QString locationChannelId READ locationChannelId NOTIFY valuesChanged)
    // The channels of the selected server ({ channelId, name, type }), where a channel page
    // looks up its own (no view shows this list: the sidebar has its row model).
    Q_PROPERTY(QVariantList channels READ channels NOTIFY listsChanged)
    Q_PROPERTY(QVariant selectedServer READ selectedServer NOTIFY listsChanged)
    // The signed-in user operates the service (the rail offers the admin console).
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY valuesChanged)
public:
    explicit ShellWrapperModel(QObject* parent = nullptr);
    explicit ShellWrapperModel(ProviderContainer& container, QObject* parent = nullptr);
    ~ShellWrapperModel() override;

    QString location() const { return location_; }
    void setLocation(const QString& location);
    Router* router() const { return router_; }
    void setRouter(Router* router);

    const ShellValues& values() const { return values_; }
    QString section() const;
    bool homeActive() const { return values_.homeActive; }
    bool adminActive() const { return values_.adminActive; }
    bool mentionsActive() const { return values_.mentionsActive; }
    bool settingsActive() const { return values_.settingsActive; }
    bool serverSettings() const { return values_.serverSettings; }
    bool showChannelSidebar() const { return values_.showChannelSidebar; }
    bool inVoiceChannel() const { return values_.inVoiceChannel; }
    QString memberPanel() const;
    QString memberPanelKind() const;
    QString activeDmId() const { return inputs_.activeDmId; }
    bool showBottomCallBar() const { return values_.showBottomCallBar; }
    QString selectedServerId() const { return inputs_.selectedServerId.value_or(QString()); }
    QString locationChannelId() const { return values_.locationChannelId.value_or(QString()); }
    QVariantList channels() const;
    QVariant selectedServer() const;
    bool isAdmin() const;

    // The rail: a server, home, mentions (the admin console opens as an overlay, from QML).
    Q_INVOKABLE void selectServer(const QString& serverId);
    Q_INVOKABLE void goHome();
    Q_INVOKABLE void openMentions();
    // The sidebar: a voice channel is subscribed and joined, any other selected; both are
    // recorded as visited and opened.
    Q_INVOKABLE void tapChannel(const QString& channelId);
    // The channel page, after its first frame: selects its channel when another one is selected.
    Q_INVOKABLE void ensureChannelSelected(const QString& channelId);

signals:
    void locationChanged();
    void routerChanged();
    void valuesChanged();
    void listsChanged();

private:
    ProviderContainer& container() const { return *container_; }
    void rebuild();
    void onSelectionChanged();
    void later(std::function<void()> step);
    void go(const QString& location);

    ProviderContainer* container_;
    QString location_;
    QPointer<Router> router_;
    ShellInputs inputs_;
    ShellValues values_;
    std::optional<QString> previousSelection_;
    bool rebuildPending_ = false;
    std::vector<Subscription> subscriptions_;
    AliveFlag alive_;
};

} // namespace ch
