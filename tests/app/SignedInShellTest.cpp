// The signed-in window in process, against the local service: the first page makes only what it
// shows, and every pane, menu and dialog made on first use still appears when it is asked for.
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QDeadlineTimer>
#include <QtTest>

#include "QmlModules.h"
#include "app/CorvidHallApp.h"
#include "core/router/Router.h"
#include "core/notifications/NotificationHooks.h"
#include "core/state/Microtask.h"
#include "core/theme/AppTheme.h"
#include "core/ui/ViewRoutines.h"
#include "devservice/world/DmData.h"
#include "devservice/world/MessageData.h"
#include "features/channels/ChannelNotifier.h"
#include "features/conversation/ConversationNotifier.h"
#include "features/common/ConversationUnread.h"
#include "features/dms/DmListNotifier.h"
#include "features/presence/PresenceNotifier.h"
#include "models/UserIdentity.h"
#include "devservice/world/SocialData.h"
#include "shared/layout/LayoutPrefs.h"
#include "support/ClientHarness.h"
#include "support/DevServiceFixture.h"
#include "support/QuickItems.h"

using namespace ch;
using namespace ch::test;

namespace {

bool waitFor(const std::function<bool()>& condition)
{
    // A deadline rather than a count of short waits: on a loaded machine each wait takes longer.
    QDeadlineTimer deadline(15000);
    while (!condition() && !deadline.hasExpired()) {
        drainMicrotasks();
        QTest::qWait(10);
    }
    return condition();
}

} // namespace

class SignedInShellTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    std::unique_ptr<ClientHarness> client;
    std::unique_ptr<CorvidHallApp> app;
    QString groupDmId;
    QString friendId;

    QQuickItem* root() { return app->window()->contentItem(); }
    QQuickItem* item(const QString& name) { return findQuickItem(root(), name); }
    QQuickItem* visibleItem(const QString& name) { return findVisibleQuickItem(root(), name); }
    // The popups of the window that are open (tool tips aside, which the pointer opens on its way),
    // with the hover cards of the user targets, which their loaders own.
    QList<QObject*> openPopups()
    {
        QList<QObject*> all = app->window()->findChildren<QObject*>();
        for (QQuickItem* target : visibleQuickItems(root(), QStringLiteral("userTarget")))
            all.append(target->property("hoverCardPopup").value<QObject*>());
        QList<QObject*> out;
        for (QObject* o : all)
            if (o && o->inherits("QQuickPopup") && !o->inherits("QQuickToolTip") && o->property("visible").toBool() && !out.contains(o))
                out.append(o);
        return out;
    }
    // A visible item of the name with a size, or an open popup of the name whose content has one.
    bool showing(const QString& name)
    {
        QQuickItem* view = visibleItem(name);
        for (QObject* popup : openPopups())
            if (popup->objectName() == name)
                view = popup->property("contentItem").value<QQuickItem*>();
        return view && view->width() > 0 && view->height() > 0;
    }
    QObject* shellModel() { return item(QStringLiteral("appShellWrapper"))->property("model").value<QObject*>(); }
    // The voice call model a call bar holds, or none.
    static QObject* callModelOf(QQuickItem* bar)
    {
        for (QObject* child : bar->children())
            if (child->inherits("ch::VoiceCallModel"))
                return child;
        return nullptr;
    }
    // Joins a channel that does not exist on the first server: the session starts, then ends
    // with an error that the bar shows.
    bool joinMissingChannel(QObject* call)
    {
        const QString serverId = service->world().servers().front().serverId;
        return QMetaObject::invokeMethod(call, "join", Q_ARG(QString, serverId), Q_ARG(QString, QStringLiteral("no-such-channel")));
    }
    // Leaves the session and dismisses its error; true once it is neither connecting nor connected.
    bool endSession(QObject* call)
    {
        QMetaObject::invokeMethod(call, "leave");
        const bool ended = waitFor([&] { return !call->property("connecting").toBool() && !call->property("connected").toBool(); });
        QMetaObject::invokeMethod(call, "dismissError");
        return ended;
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppTheme::applyDark();
        service = std::make_unique<DevServiceFixture>();
        const QString demo = service->demoUser()->userId;
        const QString other = service->world()
                                  .addUser(QStringLiteral("trip@corvidhall.test"), QStringLiteral("pw-123456"),
                                           QStringLiteral("tripmate"), QStringLiteral("Tripmate"))
                                  .userId;
        friendId = other;
        service->world().part<devservice::SocialData>().setRelationship(demo, other, devservice::Relationship::Kind::Friends, demo);
        groupDmId = service->world().part<devservice::DmData>().addChannel({demo, other}, true, QStringLiteral("Trip"), demo).dmChannelId;
        client = std::make_unique<ClientHarness>(*service);
        ProviderContainer::setApp(&client->c());
        QVERIFY(client->signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
        app = std::make_unique<CorvidHallApp>(client->c(), QStringList{});
        app->language().setSystemLanguages({QStringLiteral("en-US")});
        QVERIFY(app->run());
        QVERIFY(waitFor([&] { return item(QStringLiteral("friendsScreen")) != nullptr; }));
        QCOMPARE(app->router().path(), QStringLiteral("/"));
    }

    void cleanupTestCase()
    {
        app.reset();
        ProviderContainer::setApp(nullptr);
        client.reset();
        service.reset();
    }

    // The home page shows the rail, the direct-message column and the friends: none of the panes,
    // screens and menus it does not show is made.
    void homeMakesOnlyWhatItShows()
    {
        QVERIFY(visibleItem(QStringLiteral("serverRail")));
        QVERIFY(visibleItem(QStringLiteral("friendsList")));
        for (const char* absent : {"channelSidebar", "memberPanel", "dmMemberSidebar", "chatScreen", "composerPlace", "voiceBar"})
            QVERIFY2(!item(QString::fromLatin1(absent)), absent);
        QVERIFY(!app->window()->findChild<QObject*>(QStringLiteral("ownStatusMenu")));
        QVERIFY(!app->window()->findChild<QObject*>(QStringLiteral("railToolTip")));
        QVERIFY(!findQuickItem(item(QStringLiteral("bottomCallBar")), QStringLiteral("callBar")));
        QVERIFY(!item(QStringLiteral("railDragPicture")));
        // Nothing on the page lays out with Qt's layouts: their plugin and library stay unloaded.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("QuickLayouts"));
        QVERIFY(!app->window()->findChild<QObject*>(QStringLiteral("userHoverCard")));
        QVERIFY(openPopups().isEmpty());
    }

    // Every kind of view the home page opens is made on its first use and opens as before: the
    // hover card and the context menu of a friend's avatar, a dialog, a bottom sheet, the settings
    // overlay. Asked for a second time, each opens again.
    void viewsOpenOnFirstUse_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("secondary");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hover card") << QStringLiteral("friendAvatar") << false << QStringLiteral("userProfileCardContent");
        QTest::newRow("context menu") << QStringLiteral("friendAvatar") << true << QStringLiteral("viewMenu");
        QTest::newRow("dialog") << QStringLiteral("addFriendButton") << false << QStringLiteral("addFriendDialog");
        QTest::newRow("bottom sheet") << QStringLiteral("newGroupButton") << false << QStringLiteral("groupCreateSheet");
        QTest::newRow("settings overlay") << QStringLiteral("railOwnAvatar") << false << QStringLiteral("settingsOverlayBox");
    }

    void viewsOpenOnFirstUse()
    {
        QFETCH(QString, control);
        QFETCH(bool, secondary);
        QFETCH(QString, shown);
        QQuickItem* friendTile = nullptr;
        QVERIFY(waitFor([&] { return (friendTile = visibleItem(QStringLiteral("friendTile_") + friendId)) != nullptr; }));
        QQuickItem* button = control == QLatin1String("friendAvatar") ? findVisibleQuickItem(friendTile, QStringLiteral("userTarget"))
                                                                      : visibleItem(control);
        QVERIFY(button);
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(app->window(), secondary ? Qt::RightButton : Qt::LeftButton, {}, centreOf(button));
            QVERIFY2(waitFor([&] { return showing(shown); }), qPrintable(shown));
            for (QObject* popup : openPopups())
                QMetaObject::invokeMethod(popup, "close");
            QVERIFY(waitFor([&] { return openPopups().isEmpty() && !showing(shown); }));
        }
    }

    // A friend row makes only the buttons of its kind: Message for a friend, Accept and Decline
    // for an incoming request, Cancel for an outgoing one; each shows its tooltip.
    void friendRowsMakeTheButtonsOfTheirKind_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("all") << QStringLiteral("all") << QStringList{QStringLiteral("friendMessage")};
        QTest::newRow("pending") << QStringLiteral("pending")
                                 << QStringList{QStringLiteral("friendAccept friendDecline"), QStringLiteral("friendCancel")};
    }

    void friendRowsMakeTheButtonsOfTheirKind()
    {
        QFETCH(QString, tab);
        QFETCH(QStringList, kinds);
        QQuickItem* tabButton = visibleItem(QStringLiteral("friendsTab_") + tab);
        QVERIFY(tabButton);
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(tabButton));
        // The buttons of each row, by name, in row order.
        const std::function<void(QQuickItem*, QStringList&)> buttonsOf = [&](QQuickItem* item, QStringList& out) {
            for (QQuickItem* child : item->childItems()) {
                // A hidden one, or one without its tooltip, is marked.
                if (child->objectName().startsWith(QLatin1String("friend")) && child->inherits("QQuickAbstractButton")) {
                    const bool shown = child->isVisible() && !child->property("toolTip").toString().isEmpty();
                    out.append(child->objectName() + (shown ? QString() : QStringLiteral("(hidden)")));
                }
                buttonsOf(child, out);
            }
        };
        QSet<QString> seen;
        QVERIFY2(waitFor([&] {
            seen.clear();
            QQuickItem* list = visibleItem(QStringLiteral("friendsList"));
            QList<QQuickItem*> rows;
            const std::function<void(QQuickItem*)> collect = [&](QQuickItem* i) {
                for (QQuickItem* c : i->childItems()) {
                    if (c->objectName().startsWith(QLatin1String("friendTile_")) && c->isVisible())
                        rows.append(c);
                    else
                        collect(c);
                }
            };
            if (list)
                collect(list);
            for (QQuickItem* row : rows) {
                QStringList buttons;
                buttonsOf(row, buttons);
                seen.insert(buttons.join(QLatin1Char(' ')));
            }
            return seen == QSet<QString>(kinds.begin(), kinds.end());
        }), qPrintable(QStringList(seen.begin(), seen.end()).join(QStringLiteral(" | "))));
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(visibleItem(QStringLiteral("friendsTab_all"))));
    }

    // A friend's presence changing keeps every row of the friends list: in All their own row is
    // repainted, in Online they leave it; the other rows stay the same items throughout.
    void aPresenceChangeKeepsTheFriendsRows()
    {
        const QString demoId = service->demoUser()->userId;
        const auto announce = [&](const QString& userId, const QString& status) {
            service->control().pushFrame(QStringLiteral(R"({"t":"PRESENCE_UPDATE","d":{"user_id":"%1","status":"%2"}})").arg(userId, status),
                                         devservice::GatewayTarget{devservice::ListenerInfo::globalId(), demoId});
            return waitFor([&] { return enumNameString(client->c().read(presenceNotifierProvider).getPresence(userId)) == status; });
        };
        const auto tiles = [&] {
            QHash<QString, QQuickItem*> out;
            const std::function<void(QQuickItem*)> collect = [&](QQuickItem* i) {
                for (QQuickItem* c : i->childItems()) {
                    if (c->objectName().startsWith(QLatin1String("friendTile_")) && c->isVisible())
                        out.insert(c->objectName(), c);
                    else
                        collect(c);
                }
            };
            if (QQuickItem* list = visibleItem(QStringLiteral("friendsList")))
                collect(list);
            return out;
        };
        const QString chough = service->world().userByHandle(QStringLiteral("chough"))->userId;
        QVERIFY(announce(chough, QStringLiteral("online")));
        QVERIFY(announce(friendId, QStringLiteral("online")));
        for (const QString& tab : {QStringLiteral("all"), QStringLiteral("online")}) {
            QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(visibleItem(QStringLiteral("friendsTab_") + tab)));
            QHash<QString, QQuickItem*> before;
            QVERIFY(waitFor([&] { return (before = tiles()).contains(QStringLiteral("friendTile_") + friendId) && before.size() >= 2; }));
            QHash<QString, QPointer<QQuickItem>> kept;
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                kept.insert(it.key(), it.value());
            QVERIFY(announce(friendId, QStringLiteral("idle")));
            QVERIFY(announce(friendId, QStringLiteral("offline")));
            const bool online = tab == QLatin1String("online");
            QVERIFY(waitFor([&] { return tiles().contains(QStringLiteral("friendTile_") + friendId) != online; }));
            const QHash<QString, QQuickItem*> after = tiles();
            for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
                if (online && it.key().endsWith(friendId))
                    continue;
                QVERIFY2(it.value() && after.value(it.key()) == it.value().data(), qPrintable(it.key()));
            }
            QVERIFY(announce(friendId, QStringLiteral("online")));
        }
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(visibleItem(QStringLiteral("friendsTab_all"))));
    }

    // The share sheet lists its destinations by section; a tap on one picks it for the caption.
    void theShareSheetPicksADestination()
    {
        QPointer<ViewResult> result = ViewRoutines::instance()->pushFullscreenModal(
            QUrl(QStringLiteral("qrc:/CorvidHall/Dms/ShareSheet.qml")), {{QStringLiteral("text"), QStringLiteral("caw")}});
        QQuickItem* row = nullptr;
        QVERIFY(waitFor([&] { return (row = visibleItem(QStringLiteral("shareRow_Tripmate"))) != nullptr && row->width() > 0; }));
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(row));
        QVERIFY(waitFor([&] {
            QQuickItem* selected = visibleItem(QStringLiteral("shareSelected"));
            return selected && selected->property("text").toString() == QLatin1String("Tripmate");
        }));
        ViewRoutines::instance()->popRoot();
        QVERIFY(waitFor([&] { return !visibleItem(QStringLiteral("shareSheet")); }));
    }

    void statusMenuOpensOnFirstUse()
    {
        QQuickItem* button = visibleItem(QStringLiteral("ownStatusButton"));
        QVERIFY(button);
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(button));
        QObject* menu = nullptr;
        QVERIFY(waitFor([&] {
            menu = app->window()->findChild<QObject*>(QStringLiteral("ownStatusMenu"));
            return menu && menu->property("opened").toBool();
        }));
        QQuickItem* idle = nullptr;
        QVERIFY(waitFor([&] { return (idle = visibleItem(QStringLiteral("status_idle"))) != nullptr; }));
        QCOMPARE(idle->property("text").toString(), QStringLiteral("Idle"));
        // The button shows the status it sets.
        QQuickItem* dot = findVisibleQuickItem(button, QStringLiteral("ownStatusButtonDot"));
        QVERIFY(dot);
        QCOMPARE(dot->property("status").toString(), QStringLiteral("online"));
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(idle));
        QVERIFY(waitFor([&] { return !menu->property("visible").toBool(); }));
        QVERIFY(waitFor([&] { return dot->property("status").toString() == QLatin1String("idle"); }));
        // Asked for again, the same menu opens.
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(button));
        QVERIFY(waitFor([&] { return menu->property("opened").toBool(); }));
        QCOMPARE(app->window()->findChildren<QObject*>(QStringLiteral("ownStatusMenu")).size(), 1);
        QQuickItem* online = nullptr;
        QVERIFY(waitFor([&] { return (online = visibleItem(QStringLiteral("status_online"))) != nullptr; }));
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(online));
        QVERIFY(waitFor([&] { return !menu->property("visible").toBool(); }));
        QVERIFY(waitFor([&] { return dot->property("status").toString() == QLatin1String("online"); }));
    }

    // A group direct message selected: its screen with the composer, and its members beside it.
    void groupDirectMessageMakesItsScreenAndMembers()
    {
        QQuickItem* row = nullptr;
        QVERIFY(waitFor([&] { return (row = visibleItem(QStringLiteral("dmRow_") + groupDmId)) != nullptr; }));
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(row));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("chatScreen")) && visibleItem(QStringLiteral("composerPlace")); }));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("dmMemberSidebar")) != nullptr; }));
        QVERIFY(!visibleItem(QStringLiteral("friendsList")));
    }

    // In a window under 1200 wide the member buttons of a group direct message and of a channel
    // open the member panel over the right edge of the page, which keeps its width, and close it
    // again, leaving the stored visibility as it was.
    void tabletMemberButtonsOpenThePanelOverThePage()
    {
        QQuickWindow* window = app->window();
        const QSize before = window->size();
        window->resize(900, 700);
        QVERIFY(waitFor([&] { return item(QStringLiteral("appShell"))->property("desktop").toBool() == false; }));
        const std::optional<bool> stored = client->preferences->getBool(LayoutPrefsNotifier::memberVisibleKey);
        auto press = [&](const QString& name) {
            QQuickItem* button = nullptr;
            QVERIFY2(waitFor([&] { return (button = visibleItem(name)) != nullptr; }), qPrintable(name));
            QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(button));
        };
        auto overThePage = [&](const QString& panelName, const QString& pageName) {
            QQuickItem* panel = nullptr;
            QVERIFY2(waitFor([&] { return (panel = visibleItem(panelName)) != nullptr && panel->width() > 0; }), qPrintable(panelName));
            QQuickItem* page = visibleItem(pageName);
            QVERIFY(page);
            const QRectF panelRect(panel->mapToScene(QPointF(0, 0)), panel->size());
            const QRectF pageRect(page->mapToScene(QPointF(0, 0)), page->size());
            QCOMPARE(panelRect.right(), 900.0);
            QVERIFY2(pageRect.contains(panelRect.adjusted(0, 0, 0, -1)), "the panel lies over the page");
            QCOMPARE(pageRect.right(), 900.0);
        };

        QQuickItem* row = nullptr;
        QVERIFY(waitFor([&] { return (row = visibleItem(QStringLiteral("dmRow_") + groupDmId)) != nullptr; }));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(row));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("chatScreen")) != nullptr; }));
        QVERIFY(!visibleItem(QStringLiteral("dmMemberSidebar")));
        press(QStringLiteral("dm_member_panel_toggle"));
        overThePage(QStringLiteral("dmMemberSidebar"), QStringLiteral("friendsRightPanel"));
        QCOMPARE(visibleItem(QStringLiteral("dm_member_panel_toggle"))->property("iconColor").value<QColor>(), QColor(0xDCDDDE));
        press(QStringLiteral("dm_member_panel_toggle"));
        QVERIFY(waitFor([&] { return !visibleItem(QStringLiteral("dmMemberSidebar")); }));

        const QString serverId = service->world().servers().front().serverId;
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "selectServer", Q_ARG(QString, serverId)));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("channelSidebar")) && visibleItem(QStringLiteral("chatScreen")); }));
        QVERIFY(!visibleItem(QStringLiteral("memberPanel")));
        press(QStringLiteral("membersToggle"));
        overThePage(QStringLiteral("memberPanel"), QStringLiteral("chatScreen"));
        QVERIFY(visibleItem(QStringLiteral("membersToggle"))->property("checked").toBool());
        press(QStringLiteral("membersToggle"));
        QVERIFY(waitFor([&] { return !visibleItem(QStringLiteral("memberPanel")); }));
        QVERIFY(!visibleItem(QStringLiteral("membersToggle"))->property("checked").toBool());
        QCOMPARE(client->preferences->getBool(LayoutPrefsNotifier::memberVisibleKey), stored);

        window->resize(before);
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "goHome"));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("friendsScreen")) != nullptr; }));
    }

    // The direct message shown is the one on screen again after a visit to a server or while its
    // kept screen is shown again, and stops being it when its screen is hidden: its members show
    // beside it and a partner's message raises no unread count.
    void directMessageIsOnScreenAgainAfterAServer()
    {
        auto activeDm = [&]() -> QString {
            const std::optional<ConversationRef>& active = client->c().read(activeConversationProvider);
            const auto* dm = active ? std::get_if<DmRef>(&*active) : nullptr;
            return dm ? dm->dmChannelId : QString();
        };
        auto openGroup = [&] {
            QQuickItem* row = nullptr;
            QVERIFY(waitFor([&] { return (row = visibleItem(QStringLiteral("dmRow_") + groupDmId)) != nullptr; }));
            QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(row));
            QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("dmScreen")) != nullptr; }));
        };
        openGroup();
        QVERIFY(waitFor([&] { return activeDm() == groupDmId && visibleItem(QStringLiteral("dmMemberSidebar")); }));

        const QString serverId = service->world().servers().front().serverId;
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "selectServer", Q_ARG(QString, serverId)));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("channelSidebar")) && visibleItem(QStringLiteral("chatScreen")); }));
        QVERIFY(waitFor([&] { return activeDm().isEmpty(); }));
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "goHome"));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("friendsScreen")) != nullptr; }));

        openGroup();
        QVERIFY(waitFor([&] { return activeDm() == groupDmId; }));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("dmMemberSidebar")) != nullptr; }));
        for (int i = 0; i < 20; ++i) {
            drainMicrotasks();
            QTest::qWait(10);
        }
        QCOMPARE(activeDm(), groupDmId);

        // The screen kept but hidden lets go of the mark; shown again after another page took it,
        // it is the one on screen again, with its members beside it.
        QQuickItem* screen = visibleItem(QStringLiteral("dmScreen"));
        screen->setVisible(false);
        QVERIFY(waitFor([&] { return activeDm().isEmpty() && !visibleItem(QStringLiteral("dmMemberSidebar")); }));
        const CsChannelRef channel{QStringLiteral("another-page"), serverId};
        client->c().read(activeConversationProvider.notifier()).set(ConversationRef{channel});
        screen->setVisible(true);
        QVERIFY(waitFor([&] { return activeDm() == groupDmId && visibleItem(QStringLiteral("dmMemberSidebar")); }));

        // A message of the partner, as the gateway hands it over.
        DmMessageCreateEvent message;
        message.data = QJsonObject{{"message_id", "shown-1"}, {"channel_id", groupDmId}, {"author_id", friendId},
                                   {"content", "still here"}, {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}};
        const int unread = client->c().read(dmListProvider).unreadCounts.value(groupDmId);
        client->c().read(dmListProvider.notifier()).handleEvent(message);
        QCOMPARE(client->c().read(dmListProvider).unreadCounts.value(groupDmId), unread);

        // Back to the friends: the screen is kept but no longer shown, so the mark goes.
        QQuickItem* back = nullptr;
        QVERIFY(waitFor([&] { return (back = visibleItem(QStringLiteral("dm_back_button"))) != nullptr; }));
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(back));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("friendsList")) != nullptr; }));
        QVERIFY(waitFor([&] { return activeDm().isEmpty(); }));
        QVERIFY(!visibleItem(QStringLiteral("dmMemberSidebar")));
    }

    // The members' messages in a direct message show their avatars, as the header and the list do.
    void directMessageRowsShowTheMembersAvatars()
    {
        service->world().part<devservice::MessageData>().addMessage(groupDmId, friendId, QStringLiteral("Packed?"));
        QQuickItem* row = nullptr;
        QVERIFY(waitFor([&] { return (row = visibleItem(QStringLiteral("dmRow_") + groupDmId)) != nullptr; }));
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(row));
        QQuickItem* screen = nullptr;
        QVERIFY(waitFor([&] { return (screen = visibleItem(QStringLiteral("dmScreen"))) != nullptr; }));
        const QString demo = service->demoUser()->userId;
        QVERIFY(waitFor([&] {
            for (QQuickItem* message : visibleQuickItems(screen, QStringLiteral("messageItem")))
                for (QQuickItem* target : visibleQuickItems(message, QStringLiteral("userTarget")))
                    if (target->property("identity").value<UserIdentity>().userId != demo)
                        return true;
            return false;
        }));
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "goHome"));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("friendsScreen")) != nullptr; }));
    }

    // A channel page is the one on screen while the reader can see it, like the direct-message
    // screen: its messages raise no badge then; kept behind another page or in a minimised window
    // it lets go, and seen again it takes the mark back and what came meanwhile counts as read.
    void channelPageIsOnScreenWhileSeen()
    {
        const QString serverId = service->world().servers().front().serverId;
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "selectServer", Q_ARG(QString, serverId)));
        QQuickItem* screen = nullptr;
        QVERIFY(waitFor([&] { return (screen = visibleItem(QStringLiteral("chatScreen"))) != nullptr; }));
        const QString channelId = screen->property("channelId").toString();
        const ConversationRef key{CsChannelRef{channelId, serverId}};
        auto activeChannel = [&]() -> QString {
            const std::optional<ConversationRef>& active = client->c().read(activeConversationProvider);
            const auto* channel = active ? std::get_if<CsChannelRef>(&*active) : nullptr;
            return channel ? channel->channelId : QString();
        };
        auto unread = [&] { return client->c().read(channelProvider).unreadOf(channelId); };
        auto push = [&](const QString& messageId) {
            const QJsonObject message{{"message_id", messageId}, {"channel_id", channelId}, {"author_id", friendId},
                                      {"content", messageId}, {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
            const QJsonObject frame{{"t", "MESSAGE_CREATE"}, {"d", message}};
            QVERIFY(service->control().pushFrame(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)),
                                                 devservice::GatewayTarget{serverId, service->demoUser()->userId})
                    > 0);
            QVERIFY(waitFor([&] {
                for (const Message& m : client->c().read(conversationProvider(key)).messages)
                    if (m.messageId() == messageId)
                        return true;
                return false;
            }));
        };
        QVERIFY(waitFor([&] { return activeChannel() == channelId; }));
        // Counted only once subscribed: before that a message raises nothing, seen or not.
        QVERIFY(waitFor([&] { return client->c().read(channelProvider).channelServerMap.contains(channelId); }));

        // The notification service is told the same, so that it pops no snack bar over it.
        const auto hookChannel = [&] { return client->c().read(notificationHooksProvider).onScreenChannelId(); };
        QCOMPARE(hookChannel(), std::optional<QString>(channelId));
        push(QStringLiteral("seen-1"));
        QCOMPARE(unread(), 0);

        screen->setVisible(false);
        QVERIFY(waitFor([&] { return activeChannel().isEmpty(); }));
        QCOMPARE(hookChannel(), std::nullopt);
        push(QStringLiteral("away-1"));
        QVERIFY(waitFor([&] { return unread() == 1; }));

        client->c().read(activeConversationProvider.notifier()).set(ConversationRef{DmRef{groupDmId}});
        screen->setVisible(true);
        QVERIFY(waitFor([&] { return activeChannel() == channelId && unread() == 0; }));

        app->window()->showMinimized();
        QVERIFY(waitFor([&] { return activeChannel().isEmpty(); }));
        push(QStringLiteral("away-2"));
        QVERIFY(waitFor([&] { return unread() == 1; }));
        app->window()->showNormal();
        QVERIFY(waitFor([&] { return activeChannel() == channelId && unread() == 0; }));

        QVERIFY(QMetaObject::invokeMethod(shellModel(), "goHome"));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("friendsScreen")) != nullptr; }));
    }

    // Channel to channel: one chat screen, handed the next channel, which becomes the selected
    // one and the conversation on screen.
    void aChannelSwitchKeepsTheChatScreen()
    {
        const QString serverId = service->world().servers().front().serverId;
        const QString next = service->world().addChannel(serverId, QStringLiteral("second"), QStringLiteral("text")).channelId;
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "selectServer", Q_ARG(QString, serverId)));
        QPointer<QQuickItem> screen;
        QVERIFY(waitFor([&] { return (screen = visibleItem(QStringLiteral("chatScreen"))) != nullptr; }));
        QVERIFY(screen->property("channelId").toString() != next);
        QVERIFY(waitFor([&] { return client->c().read(channelProvider).channelServerMap.contains(next); }));
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "tapChannel", Q_ARG(QString, next)));
        QVERIFY(waitFor([&] { return screen && screen->property("channelId").toString() == next; }));
        QCOMPARE(visibleItem(QStringLiteral("chatScreen")), screen.data());
        QVERIFY(waitFor([&] { return client->c().read(channelProvider).selectedChannelId == next; }));
        QVERIFY(waitFor([&] {
            const std::optional<ConversationRef>& active = client->c().read(activeConversationProvider);
            const auto* channel = active ? std::get_if<CsChannelRef>(&*active) : nullptr;
            return channel && channel->channelId == next;
        }));
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "goHome"));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("friendsScreen")) != nullptr; }));
    }

    // A server selected: the channel sidebar, the member panel and the chat of its channel; the
    // composer's file dialog opens on the first attach.
    void serverPageMakesItsPanesAndTheFileDialog()
    {
        const QString serverId = service->world().servers().front().serverId;
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "selectServer", Q_ARG(QString, serverId)));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("channelSidebar")) && visibleItem(QStringLiteral("memberPanel")); }));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("composerPlace")) != nullptr; }));
        QVERIFY(!visibleItem(QStringLiteral("dmMemberSidebar")));

        QQuickItem* place = visibleItem(QStringLiteral("attachFileDialogPlace"));
        QVERIFY(place);
        QVERIFY(!place->property("item").value<QObject*>());
        QVERIFY(QMetaObject::invokeMethod(place, "open"));
        QObject* dialog = place->property("item").value<QObject*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Attach file"));
        QVERIFY(waitFor([&] { return dialog->property("visible").toBool(); }));
        QMetaObject::invokeMethod(dialog, "reject");
        QVERIFY(waitFor([&] { return !dialog->property("visible").toBool(); }));

        // Home again: the panes made before stay made but are not shown.
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "goHome"));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("friendsScreen")) && !visibleItem(QStringLiteral("channelSidebar")); }));
    }

    // The call bar under the direct messages takes no room and holds no control until a voice
    // session starts; then the control appears in it with the session's channel or why it ended.
    void callBarShowsTheVoiceSessionWhenOneStarts()
    {
        QQuickItem* bar = findVisibleQuickItem(visibleItem(QStringLiteral("friendsColumn")), QStringLiteral("callBar"));
        QVERIFY(bar);
        QCOMPARE(bar->height(), 0.0);
        QVERIFY(!findQuickItem(bar, QStringLiteral("voiceBar")));
        QObject* call = callModelOf(bar);
        QVERIFY(call);
        QVERIFY(joinMissingChannel(call));
        QQuickItem* controls = nullptr;
        QVERIFY(waitFor([&] { return (controls = findVisibleQuickItem(bar, QStringLiteral("voiceBar"))) != nullptr; }));
        QVERIFY(waitFor([&] { return bar->height() > 0 && qFuzzyCompare(bar->height(), controls->height()); }));
        QCOMPARE(controls->width(), bar->width());
        QQuickItem* detail = findQuickItem(controls, QStringLiteral("voiceDetail"));
        QVERIFY(detail);
        QVERIFY(waitFor([&] { return !detail->property("text").toString().isEmpty(); }));

        QVERIFY(endSession(call));
        QVERIFY(waitFor([&] { return bar->height() == 0.0 && !controls->isVisible(); }));
    }

    // The bottom call bar is made by the first page that shows it; a session started on that page
    // shows in it and gives it the control's height.
    void bottomCallBarIsMadeByThePageThatShowsIt()
    {
        QQuickItem* bottom = item(QStringLiteral("bottomCallBar"));
        QVERIFY(bottom);
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "openMentions"));
        QQuickItem* bar = nullptr;
        QVERIFY(waitFor([&] { return (bar = findVisibleQuickItem(bottom, QStringLiteral("callBar"))) != nullptr; }));
        QCOMPARE(bottom->height(), 0.0);
        QObject* call = callModelOf(bar);
        QVERIFY(call);
        QVERIFY(joinMissingChannel(call));
        QQuickItem* controls = nullptr;
        QVERIFY(waitFor([&] { return (controls = findVisibleQuickItem(bar, QStringLiteral("voiceBar"))) != nullptr; }));
        QVERIFY(waitFor([&] { return bottom->height() > 0 && qFuzzyCompare(bottom->height(), controls->height()); }));

        QVERIFY(endSession(call));
        QVERIFY(waitFor([&] { return bottom->height() == 0.0; }));
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "goHome"));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("friendsScreen")) != nullptr && !bottom->isVisible(); }));
    }
    // A server just opened from the rail, its tooltip still showing beside the icon over the
    // channel list: the pointer goes straight to the channel row under the tooltip and clicks,
    // and that channel opens.
    void channelRowUnderTheRailTooltipTakesTheClick()
    {
        const QString serverId = service->world().servers().back().serverId;
        // Enough rows that one stands level with the server's icon.
        for (int i = 0; i < 6; ++i)
            service->world().addChannel(serverId, QStringLiteral("row-%1").arg(i), QStringLiteral("text"));
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "goHome"));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("friendsScreen")) != nullptr; }));
        QQuickItem* tile = nullptr;
        QVERIFY(waitFor([&] { return (tile = visibleItem(QStringLiteral("railServer_") + serverId)) != nullptr; }));
        QTest::mouseMove(app->window(), centreOf(tile));
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(tile));
        QQuickItem* tip = nullptr;
        QVERIFY(waitFor([&] {
            for (QObject* popup : tile->parentItem()->findChildren<QObject*>(QStringLiteral("railToolTip")))
                if (popup->property("opened").toBool())
                    tip = popup->property("contentItem").value<QQuickItem*>();
            return tip != nullptr;
        }));
        const qreal tipY = tip->mapToScene(QPointF(0, tip->height() / 2)).y();
        QQuickItem* target = nullptr;
        QVERIFY(waitFor([&] {
            const std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
                for (QQuickItem* c : at->childItems()) {
                    const QRectF box = c->mapRectToScene(QRectF(0, 0, c->width(), c->height()));
                    if (c->objectName().startsWith(QLatin1String("row_")) && c->isVisible()
                        && c->property("type").toString() == QLatin1String("text") && !c->property("selected").toBool()
                        && box.top() < tipY && box.bottom() > tipY)
                        target = c;
                    walk(c);
                }
            };
            if (QQuickItem* list = visibleItem(QStringLiteral("sidebarChannels")))
                walk(list);
            return target != nullptr;
        }));
        const QString channelId = target->property("channelId").toString();
        QTest::mouseMove(app->window(), centreOf(target));
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, centreOf(target));
        QVERIFY2(waitFor([&] { return app->router().path().endsWith(channelId); }), qPrintable(app->router().path()));
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "goHome"));
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("friendsScreen")) != nullptr; }));
    }
};

QTEST_MAIN(SignedInShellTest)
#include "SignedInShellTest.moc"
