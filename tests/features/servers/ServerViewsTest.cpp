// The rail, the channel sidebar and the member panel as QML views in an offscreen window, signed
// in against the local service: they build without QML errors, a long-press drag of one server
// onto another makes a folder, the context menus offer the entries of the rights, and the
// folder dialog renames and recolours; a member's menu, from its name or its avatar, reports
// that member, its entry pressed with the mouse or the keyboard.
#include "support/ClientHarness.h"
#include "support/QuickItems.h"

#include "features/channels/ChannelNotifier.h"
#include "features/servers/ServerRailModel.h"
#include "features/servers/ServerSettingsState.h"
#include "models/Server.h"

#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "core/ui/ViewRoutines.h"

#include <QFile>
#include <QJsonDocument>
#include <QLineF>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <QtQml/qqmlextensionplugin.h>

#include <functional>

#include "QmlModules.h"

using namespace ch;
using namespace ch::test;

namespace {

// The upper bound in milliseconds for steps that wait on the local service, such as the first
// server list or a status change. QTRY macros without a timeout fall back to Qt Test's default of
// five seconds.
constexpr int waitMs = 10000;

} // namespace

// Qt Test runs the slots in declaration order, and they share one window, one signed-in client and
// one service world. State therefore carries over: folderDialogRenames edits the folder that
// dragOntoAServerMakesAFolder leaves behind. A slot that opens a view, resizes the window or parks
// the pointer has to put it back for the next one.
class ServerViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    // Declared after the service and before the view, so member destruction, which runs in
    // reverse, also drops the view first, then the client, then the service it talks to.
    std::unique_ptr<ClientHarness> client;
    std::unique_ptr<QQuickView> view;
    QTemporaryDir dir;
    // Filled by the engine's warnings signal during the whole run and not cleared between slots,
    // so a check also fails on a warning raised in an earlier slot.
    QStringList warnings;
    QNetworkAccessManager http;

    ProviderContainer& c() { return client->c(); }
    // Reads the service's own data, not the client's state, so the ids are known before sign-in.
    // The first server with the name wins; an unknown name gives an empty string.
    QString serverId(const QString& name)
    {
        for (const devservice::CommunityServer& s : service->world().servers())
            if (s.name == name)
                return s.serverId;
        return {};
    }
    QQuickItem* item(const QString& name) { return findQuickItem(view->rootObject(), name); }
    // Fetches the model from the QML item on each call instead of keeping a pointer; null when the
    // list is not found or its model is of another type.
    ServerRailModel* rail()
    {
        QQuickItem* list = item(QStringLiteral("serverList"));
        return list ? list->property("model").value<ServerRailModel*>() : nullptr;
    }
    // The texts of the entries of the open menu.
    QStringList openMenuTexts()
    {
        // The type is matched by class name because QQuickMenuItem is a private Qt class;
        // inherits() also accepts types derived from it. The texts keep the order of the object
        // tree, which the exact list comparisons below depend on. With no menu open the list is
        // empty.
        QStringList texts;
        for (ViewResult* open : ViewRoutines::instance()->openRootViews())
            if (open->kind() == QLatin1String("menu") && open->view())
                for (QObject* child : open->view()->findChildren<QObject*>())
                    if (child->inherits("QQuickMenuItem"))
                        texts.append(child->property("text").toString());
        return texts;
    }
    // The entry of the open menu with this text.
    QQuickItem* openMenuItem(const QString& text)
    {
        // Null while no open menu has such an entry, so callers can poll this until the menu
        // appears.
        for (ViewResult* open : ViewRoutines::instance()->openRootViews())
            if (open->kind() == QLatin1String("menu") && open->view())
                for (QQuickItem* child : open->view()->findChildren<QQuickItem*>())
                    if (child->inherits("QQuickMenuItem") && child->property("text").toString() == text)
                        return child;
        return nullptr;
    }
    // The label of the member panel's section that lists the user, empty when none does.
    QString sectionOf(const QString& userId)
    {
        // The model is one flat list in which a header row precedes its members, so the walk
        // remembers the last header's label. With rows header A, user 1, header B, user 2, asking
        // for user 2 sets the section to A, then B, and returns B. Role numbers are looked up by
        // name.
        auto* model = item(QStringLiteral("memberList"))->property("model").value<QAbstractItemModel*>();
        const QHash<int, QByteArray> names = model->roleNames();
        const int kind = names.key("kind"), label = names.key("label"), user = names.key("userId");
        QString section;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex i = model->index(r, 0);
            if (i.data(kind).toString() == QLatin1String("header"))
                section = i.data(label).toString();
            else if (i.data(user).toString() == userId)
                return section;
        }
        return {};
    }
    // Acts as another account of the local service.
    int act(const QJsonObject& body)
    {
        QNetworkRequest request(QUrl(service->globalUrl() + QStringLiteral("/_control/act")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(http.post(request, QJsonDocument(body).toJson()));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, waitMs))
            return 0;
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    // An item of a view open on the root host, by name.
    QQuickItem* inOpenView(const QString& name)
    {
        // A popup is not a QQuickItem itself, so the search starts at its contentItem; item()
        // searches from the root object of the window instead.
        for (ViewResult* open : ViewRoutines::instance()->openRootViews())
            if (QObject* popup = open->view())
                if (QQuickItem* found = findQuickItem(popup->property("contentItem").value<QQuickItem*>(), name))
                    return found;
        return nullptr;
    }
    void closeViews()
    {
        // Pops views until popRoot() reports that there is nothing left, running the event loop
        // between pops. With nothing open only the final pause remains, so calling it is harmless
        // at the end of a slot that expected no menu.
        while (ViewRoutines::instance()->popRoot())
            QTest::qWait(50);
        QTest::qWait(300);
    }

private slots:
    void initTestCase()
    {
        // Requests to the local service must go straight to it, not through a proxy configured on
        // the machine.
        http.setProxy(QNetworkProxy::NoProxy);
        service = std::make_unique<DevServiceFixture>(DevServiceFixture::Seed::Communities);
        // A voice room with a user limit.
        for (devservice::Channel& ch : service->world().server(serverId(QStringLiteral("Corvid Commons")))->channels)
            if (ch.name == QLatin1String("Lounge"))
                ch.userLimit = 8;
        // Created after the user limit is set in the world, so the channels the client loads
        // already carry the 8 that voiceLimitCountsThePeopleInTheChannel expects.
        client = std::make_unique<ClientHarness>(*service);
        // Only a pointer is registered, so cleanupTestCase resets it to null before it destroys
        // the client.
        ProviderContainer::setApp(&client->c());
        QVERIFY(client->signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
        QTRY_COMPARE_WITH_TIMEOUT(c().read(serverProvider).servers.size(), 5, waitMs);
        const QString commons = serverId(QStringLiteral("Corvid Commons"));
        c().read(serverProvider.notifier()).selectServer(commons);
        // finish() gives a value that tests true on failure, hence the negation. The channels are
        // loaded before the view exists, so the sidebar has its data when it is built.
        QVERIFY(!finish(c().read(channelProvider.notifier()).loadChannels(commons)));

        QFile host(dir.filePath(QStringLiteral("Host.qml")));
        QVERIFY(host.open(QIODevice::WriteOnly));
        // The rail starts at x 0, the channel list spans 72 to 312 and the member panel 312 to
        // 552; the rest of the 900 pixels stays free for parking the pointer. The ViewHost covers
        // everything, so menus and dialogs have a place to open. The stub roster has a fixed count
        // of 2, which supplies the first number of the voice limit.
        host.write("import QtQuick\nimport CorvidHall.Ui\nimport CorvidHall.Servers\nimport CorvidHall.Channels\n"
                   "Item {\n  id: host\n  property string serverId\n"
                   "  ServerList { id: rail; height: parent.height }\n"
                   "  ChannelList { x: 72; width: 240; height: parent.height; serverId: host.serverId;\n"
                   "                serverName: \"Corvid Commons\"; permissions: 1023;\n"
                   "                voiceRoster: Component { Item { property string channelId; property string serverId;\n"
                   "                                                readonly property int count: 2 } } }\n"
                   "  MemberSidebarPanel { x: 312; width: 240; height: parent.height; serverId: host.serverId }\n"
                   "  ViewHost { root: true; anchors.fill: parent }\n}\n");
        host.close();
        view = std::make_unique<QQuickView>();
        // Connected before setSource(), since warnings raised while the components are built would
        // otherwise be missed.
        connect(view->engine(), &QQmlEngine::warnings, this, [this](const QList<QQmlError>& list) {
            for (const QQmlError& e : list)
                warnings.append(e.toString());
        });
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        // Initial properties take effect only for a root object created afterwards, so this must
        // precede setSource(). The panels then see the real server id from their first binding on.
        view->setInitialProperties({{QStringLiteral("serverId"), commons}});
        // The root item follows the window's size, which is what makes the resizes in later slots
        // change the layout.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(900, 800);
        view->setSource(QUrl::fromLocalFile(host.fileName()));
        QVERIFY2(view->status() == QQuickView::Ready,
                 qPrintable(view->errors().isEmpty() ? QString() : view->errors().first().toString()));
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // The rail and the member panel fill separately, so each is awaited. Later slots look up
        // their tiles and rows without waiting.
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("railServer_") + commons), waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("member_") + service->demoUser()->userId), waitMs);
    }

    void cleanupTestCase()
    {
        // The view goes first because its items use the client's state. Queued microtasks then run
        // while the container still exists, and only after that are the app pointer, the client
        // and the service released.
        view.reset();
        drainMicrotasks();
        ProviderContainer::setApp(nullptr);
        client.reset();
        service.reset();
    }

    void viewsBuildWithoutErrors()
    {
        // Each channel in the service's world must have a row; on failure the message names the
        // channel.
        for (const devservice::Channel& ch : service->world().server(serverId(QStringLiteral("Corvid Commons")))->channels)
            QVERIFY2(item(QStringLiteral("row_") + ch.channelId), qPrintable(ch.name));
        // 1023 holds Create Invite (128) and the admin bits: both shortcuts show.
        QVERIFY(item(QStringLiteral("invite_people_button"))->isVisible());
        QVERIFY(item(QStringLiteral("server_settings_button"))->isVisible());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    void dragOntoAServerMakesAFolder()
    {
        QQuickItem* from = item(QStringLiteral("railServer_") + serverId(QStringLiteral("Night Owls")));
        QQuickItem* onto = item(QStringLiteral("railServer_") + serverId(QStringLiteral("Corvid Commons")));
        QVERIFY(from && onto);
        // Both points are fixed before the press, so the path does not depend on how the rail
        // rearranges itself during the drag.
        const QPoint start = centreOf(from);
        const QPoint end = centreOf(onto);
        // No picture to carry until a drag starts; then the dragged server's, under the pointer.
        QVERIFY(!item(QStringLiteral("railDragPicture")));
        QTest::mousePress(view.get(), Qt::LeftButton, {}, start);
        QTest::qWait(200);  // past the 90 ms hold
        QTRY_VERIFY(rail()->dragging());
        QQuickItem* picture = item(QStringLiteral("railDragPicture"));
        QVERIFY(picture && picture->isVisible());
        QCOMPARE(picture->property("server").value<Server>().serverId(), serverId(QStringLiteral("Night Owls")));
        // Multiplying before dividing keeps rounding from adding up: for a distance of 110 pixels,
        // step 1 is at 5.5 rounded, step 10 at 55 and step 20 exactly at the end point.
        for (int i = 1; i <= 20; ++i) {
            QTest::mouseMove(view.get(), start + (end - start) * i / 20);
            QTest::qWait(15);
        }
        // Compares the picture's centre with the pointer in scene coordinates, before the release,
        // since the picture disappears once the drag ends. Just under two pixels of rounding are
        // tolerated.
        const QPointF carried = picture->mapToScene(QPointF(picture->width() / 2, picture->height() / 2));
        QVERIFY2(QLineF(carried, QPointF(end)).length() < 2, "the picture is not under the pointer");
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, end);
        QTRY_VERIFY(!rail()->dragging());
        QTRY_VERIFY(!item(QStringLiteral("railDragPicture")));
        // first() must not be called on an empty list, so this check comes before it.
        QVERIFY(!rail()->shownLayout().isEmpty());
        const auto* folder = std::get_if<FolderItem>(&rail()->shownLayout().first());
        QVERIFY2(folder, "the drop made no folder");
        // The order matters: the server dropped onto comes first, the dragged one second.
        QCOMPARE(folder->children,
                 (QStringList{serverId(QStringLiteral("Corvid Commons")), serverId(QStringLiteral("Night Owls"))}));
        QTRY_VERIFY(item(QStringLiteral("railFolderHeader_") + folder->id));
    }

    // A server that cannot connect shows its dot on its own tile's corner, not beside the rail.
    void connectionDotSitsOnTheTile()
    {
        QQuickItem* tile = item(QStringLiteral("railServer_") + serverId(QStringLiteral("Far Nest")));
        QVERIFY(tile);
        QQuickItem* dot = findQuickItem(tile, QStringLiteral("railDot"));
        QVERIFY(dot);
        QTRY_VERIFY_WITH_TIMEOUT(dot->isVisible(), waitMs);
        const QRectF box = tile->property("box").value<QQuickItem*>()->mapRectToScene(QRectF(0, 0, 48, 48));
        const QRectF onScene = dot->mapRectToScene(QRectF(0, 0, dot->width(), dot->height()));
        // Two pixels of overhang are allowed on each side. With the tile box at 12,100 the dot
        // must lie within x 10 to 62 and y 98 to 150.
        QVERIFY2(box.adjusted(-2, -2, 2, 2).contains(onScene), qPrintable(QStringLiteral("dot at %1,%2, tile box at %3,%4")
                                                                            .arg(onScene.x()).arg(onScene.y())
                                                                            .arg(box.x()).arg(box.y())));
        // Rules out a dot in the upper or left half: its right and bottom edges must pass the
        // tile's centre.
        QVERIFY(onScene.right() > box.center().x() && onScene.bottom() > box.center().y());
    }

    // A voice channel's limit reads as the number of people its roster lists, then the limit.
    void voiceLimitCountsThePeopleInTheChannel()
    {
        QString lounge;
        for (const devservice::Channel& ch : service->world().server(serverId(QStringLiteral("Corvid Commons")))->channels)
            if (ch.name == QLatin1String("Lounge"))
                lounge = ch.channelId;
        QVERIFY(!lounge.isEmpty());
        QQuickItem* limit = item(QStringLiteral("voiceLimit_") + lounge);
        QVERIFY(limit);
        QCOMPARE(limit->property("text").toString(), QStringLiteral("2/8"));
    }

    // An edge of the rail's list fades only where more tiles lie beyond it.
    void railFadesTheEdgesWithTilesBeyond()
    {
        QQuickItem* list = item(QStringLiteral("railList"));
        QQuickItem* top = item(QStringLiteral("railFadeTop"));
        QQuickItem* bottom = item(QStringLiteral("railFadeBottom"));
        QVERIFY(list && top && bottom);
        // At the full height of 800 the tiles all fit, so the list is at both ends at once and
        // neither fade may show.
        QTRY_VERIFY(list->property("atYBeginning").toBool() && list->property("atYEnd").toBool());
        QVERIFY(!top->isVisible() && !bottom->isVisible());

        view->resize(900, 260);
        QTRY_VERIFY(!list->property("atYEnd").toBool());
        QVERIFY(!top->isVisible());
        QVERIFY(bottom->isVisible());
        // The fade has to end flush with the list's lower edge, compared in scene coordinates
        // because the two items may have different parents.
        QCOMPARE(bottom->mapToScene(QPointF(0, bottom->height())).y(), list->mapToScene(QPointF(0, list->height())).y());

        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QVERIFY(top->isVisible());
        QVERIFY(!bottom->isVisible());
        QCOMPARE(top->mapToScene(QPointF(0, 0)).y(), list->mapToScene(QPointF(0, 0)).y());

        // Scrolls back and restores the height, since later slots click on tiles by their position
        // in the window.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        view->resize(900, 800);
        QTRY_VERIFY(list->property("atYEnd").toBool());
    }

    // A rail icon's tooltip stands beside the rail, level with the icon, not over the icons below.
    void railTooltipStandsBesideTheRail()
    {
        QQuickItem* tile = item(QStringLiteral("railServer_") + serverId(QStringLiteral("Corvid Commons")));
        QVERIFY(tile);
        QTest::mouseMove(view.get(), centreOf(tile));
        // The tooltip belongs to the server's pointer area, beside the tile in the rail's row.
        QObject* tip = nullptr;
        // A tooltip is a popup, thus a QObject child and not a visual child. The search therefore
        // checks children() of each item and descends through childItems(). Tooltips with an empty
        // text are skipped.
        const std::function<void(QQuickItem*)> look = [&](QQuickItem* at) {
            for (QObject* child : at->children())
                if (child->objectName() == QLatin1String("railToolTip") && !child->property("text").toString().isEmpty())
                    tip = child;
            for (QQuickItem* below : at->childItems())
                look(below);
        };
        look(tile->parentItem());
        QVERIFY(tip);
        QTRY_VERIFY_WITH_TIMEOUT(tip->property("opened").toBool(), waitMs);
        QQuickItem* content = tip->property("contentItem").value<QQuickItem*>();
        QVERIFY(content);
        const QRectF onScene = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
        const QRectF icon = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
        // 72 is where the channel list begins in the host, so the tooltip must start at or beyond
        // the rail's right edge.
        QVERIFY2(onScene.left() >= 72, qPrintable(QString::number(onScene.left())));
        QVERIFY(qAbs(onScene.center().y() - icon.center().y()) < 4);
        // The name and the latency, with no markup around them (the tooltip shows plain text).
        QVERIFY2(tip->property("text").toString().startsWith(QStringLiteral("Corvid Commons  \u00B7  ")),
                 qPrintable(tip->property("text").toString()));
        // A point to the right of the member panel, which ends at 552, so the hover ends and the
        // tooltip does not linger over later clicks.
        QTest::mouseMove(view.get(), QPoint(600, 700));
        QTRY_VERIFY(!tip->property("visible").toBool());
    }

    void serverMenuOffersTheEntriesOfTheRights()
    {
        QQuickItem* other = item(QStringLiteral("railServer_") + serverId(QStringLiteral("Rookery Workshop")));
        QTest::mouseClick(view.get(), Qt::RightButton, {}, centreOf(other));
        // Compares the whole list, so an extra, missing or reordered entry fails; the retry covers
        // the time the menu takes to open.
        QTRY_COMPARE(openMenuTexts(), (QStringList{"Edit Server Profile", "Mute Server", "Report server", "Leave Server"}));
        closeViews();
    }

    void folderDialogRenames()
    {
        const auto* folder = std::get_if<FolderItem>(&rail()->shownLayout().first());
        QVERIFY(folder);
        // The id is copied because saving changes the layout; from here on the layout is read
        // afresh.
        const QString id = folder->id;
        QTest::mouseClick(view.get(), Qt::RightButton, {}, centreOf(item(QStringLiteral("railFolderHeader_") + id)));
        QQuickItem* field = nullptr;
        // The assignment inside the macro repeats the lookup until the dialog is open and leaves
        // the found field in the variable.
        QTRY_VERIFY((field = inOpenView(QStringLiteral("folderNameField"))));
        // The surrounding spaces are deliberate input: the saved name is expected without them.
        field->setProperty("text", QStringLiteral("  Night Birds "));
        QQuickItem* swatch = inOpenView(QStringLiteral("swatch_2"));
        QQuickItem* save = inOpenView(QStringLiteral("folderSave"));
        QVERIFY(swatch && save);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(swatch));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(save));
        QTRY_COMPARE(std::get<FolderItem>(rail()->shownLayout().first()).name, QStringLiteral("Night Birds"));
        // Checked without a retry, so the colour has to arrive in the same change as the name.
        QCOMPARE(std::get<FolderItem>(rail()->shownLayout().first()).color, std::optional<QString>(QStringLiteral("#3BA55D")));
        closeViews();
    }

    void channelMenuByRights()
    {
        QQuickItem* row = item(QStringLiteral("row_") + c().read(channelProvider).channels.first().channelId());
        QTest::mouseClick(view.get(), Qt::RightButton, {}, centreOf(row));
        QTRY_COMPARE(openMenuTexts(), (QStringList{"Copy Channel ID", "Mute Channel", "Channel Permissions",
                                                    "Edit Channel", "Delete Channel"}));
        closeViews();
        // Repeats the check to cover the menus and the dialog opened since
        // viewsBuildWithoutErrors.
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A member's menu, opened over the avatar (its own target has no menu and lets the row's
    // menu open), stays open while the pointer rests there past the hover card's delay, and its
    // Report entry, pressed with the mouse or chosen with the arrow keys and Enter, opens the
    // report sheet on that member.
    void memberMenuReportsTheMember_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("mouse press and release") << false;
        QTest::newRow("arrow keys and Enter") << true;
    }
    void memberMenuReportsTheMember()
    {
        QFETCH(bool, byKeyboard);
        const QString commons = serverId(QStringLiteral("Corvid Commons"));
        QQuickItem* row = nullptr;
        std::optional<Member> member;
        // Takes the first member other than the viewer whose row exists, is visible and ends above
        // the window's lower edge; a click on a row further down would miss the window.
        for (const Member& m : c().read(serverSettingsProvider(commons)).members) {
            QQuickItem* candidate = item(QStringLiteral("member_") + m.userId());
            if (m.userId() != service->demoUser()->userId && candidate && candidate->isVisible()
                && candidate->mapToScene(QPointF(0, candidate->height())).y() < view->height()) {
                row = candidate;
                member = m;
                break;
            }
        }
        QVERIFY(row);
        const QPoint avatar = centreOf(findQuickItem(row, QStringLiteral("userTarget")));
        QTest::mouseMove(view.get(), avatar);
        QTest::mouseClick(view.get(), Qt::RightButton, {}, avatar);
        QTRY_VERIFY2(openMenuTexts().contains(QStringLiteral("Report")), qPrintable(openMenuTexts().join(u", ")));
        QTest::qWait(900);
        QVERIFY2(openMenuTexts().contains(QStringLiteral("Report")), "the menu closed by itself");

        QQuickItem* report = openMenuItem(QStringLiteral("Report"));
        QVERIFY(report);
        if (byKeyboard) {
            // The limit of 20 presses ends the loop if the entry never gets highlighted, and the
            // check after it reports that.
            for (int i = 0; i < 20 && !report->property("highlighted").toBool(); ++i)
                QTest::keyClick(view.get(), Qt::Key_Down);
            QVERIFY(report->property("highlighted").toBool());
            QTest::keyClick(view.get(), Qt::Key_Return);
        } else {
            QTest::mouseMove(view.get(), centreOf(report));
            QTest::mousePress(view.get(), Qt::LeftButton, {}, centreOf(report));
            QTest::mouseRelease(view.get(), Qt::LeftButton, {}, centreOf(report));
        }
        QTRY_VERIFY(inOpenView(QStringLiteral("reportCategory_spam")));
        QObject* sheet = nullptr;
        // Climbs from a category entry through its parents to the sheet, whose properties tell
        // what is being reported; stops at the sheet or when there is no parent left.
        for (QQuickItem* i = inOpenView(QStringLiteral("reportCategory_spam")); i && !sheet; i = i->parentItem())
            if (i->objectName() == QLatin1String("reportSheet"))
                sheet = i;
        QVERIFY(sheet);
        QCOMPARE(sheet->property("entityType").toString(), QStringLiteral("user"));
        QCOMPARE(sheet->property("entityId").toString(), member->userId());

        closeViews();
        // Moves the pointer off the member row so that no hover carries over into the next data
        // row or slot.
        QTest::mouseMove(view.get(), QPoint(1, 1));
    }

    // The per-server profile's column stands in the middle of its page, wide and narrow.
    void serverProfileColumnIsCentred_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1600;
        QTest::newRow("narrow") << 700;
    }
    void serverProfileColumnIsCentred()
    {
        QFETCH(int, width);
        const QSize before = view->size();
        view->resize(width, 800);
        QTest::mouseClick(view.get(), Qt::RightButton, {},
                          centreOf(item(QStringLiteral("railServer_") + serverId(QStringLiteral("Corvid Commons")))));
        QQuickItem* entry = nullptr;
        QTRY_VERIFY((entry = openMenuItem(QStringLiteral("Edit Server Profile"))) != nullptr);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(entry));
        QQuickItem* column = nullptr;
        QTRY_VERIFY((column = inOpenView(QStringLiteral("serverProfileColumn"))) != nullptr);
        QQuickItem* page = column->parentItem();
        // Before its first layout the page can have no width, and the centring check would then
        // compare meaningless numbers.
        QTRY_VERIFY(page->width() > 0);
        // x is relative to the page, so a 600 wide column in a 1600 wide page must sit at 500: 500
        // + 300 - 800 is 0. One pixel is left for rounding.
        QVERIFY2(qAbs(column->x() + column->width() / 2 - page->width() / 2) <= 1,
                 qPrintable(QStringLiteral("column %1+%2 in %3").arg(column->x()).arg(column->width()).arg(page->width())));
        // The column must keep a margin of at least 24, which a column filling the whole page
        // would also fail despite being centred.
        QVERIFY(column->x() >= 24);
        closeViews();
        view->resize(before);
    }

    // The viewer's own row has no menu: a secondary tap on oneself does nothing.
    void ownMemberRowHasNoMenu()
    {
        QQuickItem* own = item(QStringLiteral("member_") + service->demoUser()->userId);
        QVERIFY(own);
        QVERIFY(own->isVisible());
        const QPoint name = centreOf(findQuickItem(own, QStringLiteral("memberName")));
        QTest::mouseMove(view.get(), name);
        QTest::mouseClick(view.get(), Qt::RightButton, {}, name);
        // An absence cannot be polled for: checking at once would pass before a menu had the time
        // to open.
        QTest::qWait(200);
        QVERIFY(openMenuTexts().isEmpty());
        closeViews();
        QTest::mouseMove(view.get(), QPoint(1, 1));
    }

    // Another account changing its status moves its row between the sections while the panel
    // is shown; a status the service does not know is refused.
    void membersRegroupLive()
    {
        const QString chough = service->world().userByHandle(QStringLiteral("chough"))->userId;
        QCOMPARE(act({{"as", "chough"}, {"status", "dnd"}}), 204);
        // The reply to act() does not mean the client has heard of the change, so the section is
        // polled. An empty result means the panel does not list the user, and must not count as
        // having left OFFLINE.
        QTRY_VERIFY_WITH_TIMEOUT(!sectionOf(chough).isEmpty() && sectionOf(chough) != QLatin1String("OFFLINE"), waitMs);
        QCOMPARE(act({{"as", "chough"}, {"status", "invisible"}}), 204);
        // To other members an invisible account appears as offline.
        QTRY_COMPARE_WITH_TIMEOUT(sectionOf(chough), QStringLiteral("OFFLINE"), waitMs);
        QCOMPARE(act({{"as", "chough"}, {"status", "asleep"}}), 422);
        // The refused status must leave the row where the previous change put it.
        QCOMPARE(sectionOf(chough), QStringLiteral("OFFLINE"));
    }
};

QTEST_MAIN(ServerViewsTest)
#include "ServerViewsTest.moc"
