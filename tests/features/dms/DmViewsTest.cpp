// The direct-message views in a window over a store filled by hand: the list's rows with their
// titles and unread badges, the group member sidebar's sections, and which management buttons
// the group member sheet offers to the owner and to a member.
#include "QmlModules.h"

#include "app/FeatureWiring.h"
#include "features/dms/DmListNotifier.h"
#include "features/dms/views/ShareModel.h"
#include "features/presence/PresenceNotifier.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/state/Microtask.h"
#include "core/ui/ViewResult.h"
#include "core/ui/ViewRoutines.h"
#include "core/websocket/GatewayProviders.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QtTest>

using namespace ch;

namespace {
// The role matters to the group tests alone; the pair's members keep the default.
QJsonObject member(const QString& id, const QString& name, const QString& role = QStringLiteral("member"))
{
    return QJsonObject{{"user_id", id}, {"global_handle", name.toLower()}, {"display_name", name}, {"role", role}};
}

// Walks the item tree depth first, parents before children, and returns the visible items whose
// object name starts with the prefix, in the order of childItems(). Being a prefix, "dmRow_" finds
// the rows but not "dmRowTitle", while "dmRow_pair" finds a single row. The result is a snapshot:
// delegates made later are missing, so tests that wait call it again inside QTRY macros.
QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& prefix)
{
    QList<QQuickItem*> out;
    // A std::function, because the lambda calls itself and needs a name to do so. It is captured
    // by reference and used up before the function returns.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        // isVisible() is also false for an item inside a hidden parent, so the content of closed
        // parts of a view is left out.
        if (item->objectName().startsWith(prefix) && item->isVisible())
            out.append(item);
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(root);
    return out;
}
} // namespace

// The tests fill the store through fill(), open a piece of QML through show(), and then look for
// items by object name. init() and cleanup() run around every test function and data row, so
// stores and selections do not carry over.
class DmViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProviderContainer> container;

    // Compiles the given QML behind a fixed set of imports and shows it in a 400 by 600 window.
    // The caller must keep the returned view: items found in it die with it. Failures end the
    // program through qFatal, since QVERIFY returns without a value and cannot be used in a
    // function that has to return one.
    std::unique_ptr<QQuickView> show(const QByteArray& qml)
    {
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport CorvidHall.Ui\nimport CorvidHall.Dms\n" + qml, QUrl());
        auto* root = qobject_cast<QQuickItem*>(component.create());
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        // Two parents for two purposes: the QObject parent makes the view delete the item, the
        // item parent makes the item appear in the window.
        root->setParent(view.get());
        root->setParentItem(view->contentItem());
        root->setSize(QSizeF(400, 600));
        view->resize(400, 600);
        view->show();
        // Without an exposed window nothing is drawn, and a mouse click would have nothing to land
        // on.
        if (!QTest::qWaitForWindowExposed(view.get()))
            qFatal("no window");
        drainMicrotasks();
        return view;
    }

    // Puts a pair and a group into the store. `ownerRole` is the role of "me" in the group: with
    // "owner" Chough is a plain member, with "member" Chough is the owner, so the group has one
    // owner either way. `mode` becomes the group's manage mode.
    void fill(const QString& mode, const QString& ownerRole)
    {
        DmListNotifier& n = container->read(dmListProvider.notifier());
        const QJsonArray groupMembers{member("me", "Me", ownerRole), member("u1", "Chough", ownerRole == "owner" ? "member" : "owner"),
                                      member("u2", "Jackdaw")};
        // At this point the pair leads, with a last message on 3 January against the group's
        // creation on 2 January.
        n.applyDmList({DmChannel::fromJson(QJsonObject{{"dm_channel_id", "pair"},
                                                       {"created_at", "2024-01-01T00:00:00Z"},
                                                       {"last_message_at", "2024-01-03T00:00:00Z"},
                                                       {"members", QJsonArray{member("me", "Me"), member("u1", "Chough")}}}),
                       DmChannel::fromJson(QJsonObject{{"dm_channel_id", "group"},
                                                       {"is_group", true},
                                                       {"name", "Roost"},
                                                       {"manage_mode", mode},
                                                       {"created_at", "2024-01-02T00:00:00Z"},
                                                       {"members", groupMembers}})},
                      false);
        // Chough's message of 4 January moves the group above the pair and gives it one unread
        // message. The tests below build on this state: group first with a badge, pair second
        // without one.
        DmMessageCreateEvent e;
        e.data = QJsonObject{{"message_id", "m1"}, {"channel_id", "group"}, {"author_id", "u1"}, {"content", "hi"},
                             {"created_at", "2024-01-04T00:00:00Z"}};
        n.handleEvent(e);
        drainMicrotasks();
    }

private slots:
    void init()
    {
        // Qt Quick Controls takes its style before the first QML that imports it is loaded, so
        // this comes ahead of any show().
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // featureWiring adds the application's own overrides to these. With null clients the
        // stores hold what fill() and the tests put in.
        container = std::make_unique<ProviderContainer>(featureWiring({
            overrideWithValue(currentUserIdProvider, std::optional<QString>("me")),
            overrideWithValue(qorGatewayClientProvider, std::shared_ptr<QorGatewayClient>()),
            overrideWithValue(activeCsGatewayClientProvider, std::shared_ptr<CsGatewayClient>()),
            overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
        }));
        ProviderContainer::setApp(container.get());
        container->read(dmListProvider);
        drainMicrotasks();
    }
    void cleanup()
    {
        // The application-wide pointer is cleared before the container goes, so that it is at no
        // time left pointing at a destroyed one.
        ProviderContainer::setApp(nullptr);
        container.reset();
    }

    void theListShowsRowsByRecencyWithUnreadBadges()
    {
        fill("owner", "owner");
        auto view = show("DmList { anchors.fill: parent }");
        // Rows may appear some event loop turns after the window does, hence the wait. The lookups
        // after it can then read the tree directly.
        QTRY_COMPARE(itemsNamed(view->contentItem(), "dmRow_").size(), 2);
        const auto rows = itemsNamed(view->contentItem(), "dmRow_");
        QCOMPARE(rows.first()->objectName(), QStringLiteral("dmRow_group"));  // the newest message
        const auto titles = itemsNamed(view->contentItem(), "dmRowTitle");
        QStringList texts;
        for (QQuickItem* t : titles)
            texts.append(t->property("text").toString());
        // The group shows its own name, the pair the name of the partner.
        QCOMPARE(texts, QStringList({"Roost", "Chough"}));
        const auto badges = itemsNamed(view->contentItem(), "dmUnreadBadge");
        // The one badge belongs to the group; a row without unread messages has no visible badge.
        QCOMPARE(badges.size(), 1);
        // A tap makes the conversation the active one and selects it.
        const QPointF centre = rows.last()->mapToScene(QPointF(rows.last()->width() / 2, rows.last()->height() / 2));
        // The last row is the pair. Its centre was mapped to scene coordinates, which are those of
        // the window that receives the click.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(container->read(dmListProvider).selectedDmId, std::optional<QString>("pair"));
    }

    // A partner's presence changing and a new message in the other direct message (its unread
    // count grows and it moves to the top) keep every row's delegate: the list is never rebuilt.
    void changesKeepTheListsDelegates()
    {
        fill("owner", "owner");
        auto view = show("DmList { anchors.fill: parent }");
        QTRY_COMPARE(itemsNamed(view->contentItem(), "dmRow_").size(), 2);
        // A QPointer turns null when its item is destroyed, so a delegate that was thrown away and
        // made anew is noticed below.
        QPointer<QQuickItem> pair = itemsNamed(view->contentItem(), "dmRow_pair").first();
        QPointer<QQuickItem> group = itemsNamed(view->contentItem(), "dmRow_group").first();
        // "u1" is the partner in the pair, so this change touches a row that is on show.
        container->read(presenceNotifierProvider.notifier()).applyRemotePresence("u1", UserStatus::dnd);
        // 5 January is later than the group's last message on 4 January, so the pair has to move
        // to the top.
        DmMessageCreateEvent e;
        e.data = QJsonObject{{"message_id", "m2"}, {"channel_id", "pair"}, {"author_id", "u1"}, {"content", "caw"},
                             {"created_at", "2024-01-05T00:00:00Z"}};
        container->read(dmListProvider.notifier()).handleEvent(e);
        drainMicrotasks();
        // The same items, in the new order.
        QVERIFY(pair && group);
        // Position is compared by y and not by the order of the found items, because moved
        // delegates need not change their place among the children. The wait leaves time for the
        // move.
        QTRY_VERIFY(pair->y() < group->y());
        // A living old item is not enough: the row found under this name must be that very item.
        QCOMPARE(itemsNamed(view->contentItem(), "dmRow_pair").first(), pair.data());
        QCOMPARE(itemsNamed(view->contentItem(), "dmRow_group").first(), group.data());
        QCOMPARE(itemsNamed(view->contentItem(), "dmUnreadBadge").size(), 2);
    }

    void theSidebarSplitsMembersByPresence()
    {
        fill("owner", "owner");
        // Idle still counts as present, while invisible is listed as offline. No presence is set
        // for "me", who nevertheless appears in the upper section: 2 present and 1 offline make
        // the 3 of the title.
        container->read(presenceNotifierProvider.notifier()).applyRemotePresence("u1", UserStatus::idle);
        container->read(presenceNotifierProvider.notifier()).applyRemotePresence("u2", UserStatus::invisible);
        drainMicrotasks();
        auto view = show("DmMemberSidebarPanel { anchors.fill: parent; dmChannelId: \"group\" }");
        QStringList sections;
        // The assignment sits inside the condition, so each try reads the labels again and
        // `sections` keeps those of the last one for the comparison below.
        QTRY_VERIFY((sections = [&] {
                        QStringList s;
                        for (QQuickItem* i : itemsNamed(view->contentItem(), "dmMemberSection"))
                            s.append(i->property("text").toString());
                        return s;
                    }()).size() == 2);
        QCOMPARE(sections, QStringList({"MEMBERS — 2", "OFFLINE — 1"}));
        QCOMPARE(itemsNamed(view->contentItem(), "dmMemberSidebarTitle").first()->property("text").toString(),
                 QStringLiteral("Members — 3"));
        QStringList names;
        for (QQuickItem* i : itemsNamed(view->contentItem(), "dmMemberName"))
            names.append(i->property("text").toString());
        // The names run through both sections from top to bottom; the user's own row is marked
        // with "(You)".
        QCOMPARE(names, QStringList({"Me (You)", "Chough", "Jackdaw"}));
        QCOMPARE(itemsNamed(view->contentItem(), "dmOwnerBadge").size(), 1);
    }

    void theShareSheetOffersDirectMessagesAndGroups()
    {
        fill("owner", "owner");
        // Created after fill(), so both conversations are in the store when its rows are first
        // read.
        ShareModel share;
        // Each row as kind and label.
        const auto rows = [&] {
            QStringList out;
            for (int r = 0; r < share.rows()->rowCount(); ++r)
                out << share.rows()->get(r, "kind").toString() + ":" + share.rows()->get(r, "label").toString();
            return out;
        };
        QCOMPARE(rows(), QStringList({"header:DIRECT MESSAGES", "dm:Chough", "header:GROUP DMS", "dm:Roost"}));
        // Row 0 is the header, so row 1 is the pair. Its destination carries the channel id, where
        // the label shows the partner's name.
        QCOMPARE(share.rows()->get(1, "destination").toMap().value("id").toString(), QStringLiteral("pair"));
        // The query narrows to what matches, and a section without rows is left out.
        share.setQuery(QStringLiteral("  ROO "));
        // The query is trimmed and compared without regard to case: "  ROO " finds "Roost". Chough
        // does not match, so that section's header goes too.
        QCOMPARE(rows(), QStringList({"header:GROUP DMS", "dm:Roost"}));
        share.setQuery(QStringLiteral("nothing-like-this"));
        QVERIFY(rows().isEmpty());
    }

    // Opened as bottom sheets the way the list and the screen open them, both group sheets take
    // their share of the window's height.
    void groupSheetsOpenWithTheirHeight_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantMap>("properties");
        QTest::newRow("new group") << QStringLiteral("GroupCreateSheet.qml") << QVariantMap();
        // The member sheet needs to know its channel; the sheet for a new group takes no
        // properties.
        QTest::newRow("group members") << QStringLiteral("GroupMemberSheet.qml") << QVariantMap{{"dmChannelId", "group"}};
    }

    void groupSheetsOpenWithTheirHeight()
    {
        QFETCH(QString, file);
        QFETCH(QVariantMap, properties);
        fill("owner", "owner");
        // The host with `root: true` is what the sheet opens in, so it has to be on show before
        // the sheet is asked for.
        auto view = show("Item { ViewHost { root: true; anchors.fill: parent } }");
        // Held by a QPointer because the result may be deleted once its sheet has closed. The last
        // check therefore accepts either a vanished result or one that is done.
        QPointer<ViewResult> result = ViewRoutines::instance()->showAppModalBottomSheet(
            nullptr, QUrl(QStringLiteral("qrc:/CorvidHall/Dms/") + file), properties, {{"isScrollControlled", true}});
        QVERIFY(result);
        // The height is looked at after the sheet reports itself open, and then with a further
        // wait, as it may still be settling.
        QTRY_VERIFY(result->view() && result->view()->property("opened").toBool());
        auto* content = result->view()->property("contentItem").value<QQuickItem*>();
        QVERIFY(content);
        // More than half of the 600 high window; a sheet shrunk to little or nothing fails, and
        // the message shows the height it had.
        QTRY_VERIFY2(content->height() > 300, qPrintable(QString::number(content->height())));
        ViewRoutines::instance()->popRoot();
        QTRY_VERIFY(!result || result->isDone());
    }

    // A member leaving is asked first, with a button that says what it does.
    void leavingAsAMemberAsksLeaveGroup()
    {
        // "me" is a plain member here and Chough the owner.
        fill("owner", "member");
        // The host is needed beside the sheet because the question opens as a view of its own.
        auto view = show("Item { ViewHost { root: true; anchors.fill: parent }\n"
                         "GroupMemberSheet { anchors.fill: parent; dmChannelId: \"group\" } }");
        QObject* sheet = nullptr;
        for (QQuickItem* i : itemsNamed(view->contentItem(), "groupMemberSheet"))
            sheet = i;
        QVERIFY(sheet);
        // leaveGroup is a function of the QML item and has no C++ declaration, so it is called by
        // name.
        QVERIFY(QMetaObject::invokeMethod(sheet, "leaveGroup"));
        QTRY_VERIFY(!itemsNamed(view->contentItem(), "confirmConfirm").isEmpty());
        QCOMPARE(itemsNamed(view->contentItem(), "confirmConfirm").first()->property("text").toString(),
                 QStringLiteral("Leave Group"));
        // Closes the question unanswered; the confirm button is not pressed.
        ViewRoutines::instance()->popRoot();
    }

    void theSheetOffersWhatTheViewerMayDo_data()
    {
        // `buttons` is compared as a list, so the order on the sheet counts as well as the choice.
        // The owner gets all four; a member of an open group may add and rename but not change the
        // manage mode; a member of an owner-managed group can just leave.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("owner") << "owner" << "owner"
                               << QStringList({"groupAddMember", "groupRename", "groupManageMode", "groupLeave"});
        QTest::newRow("member of an open group") << "open" << "member"
                                                 << QStringList({"groupAddMember", "groupRename", "groupLeave"});
        QTest::newRow("member of an owner group") << "owner" << "member" << QStringList({"groupLeave"});
    }
    void theSheetOffersWhatTheViewerMayDo()
    {
        QFETCH(QString, mode);
        QFETCH(QString, role);
        QFETCH(QStringList, buttons);
        fill(mode, role);
        auto view = show("GroupMemberSheet { anchors.fill: parent; dmChannelId: \"group\" }");
        QStringList shown;
        // The prefix "group" also finds the sheet itself, the member rows and their remove
        // buttons, and these are filtered out. The wait ends as soon as one management button
        // shows, and the last list read is kept in `shown`.
        QTRY_VERIFY(!(shown = [&] {
                         QStringList s;
                         for (QQuickItem* i : itemsNamed(view->contentItem(), "group"))
                             if (i->objectName() != "groupMemberSheet" && !i->objectName().startsWith("groupMember_")
                                 && !i->objectName().startsWith("groupRemove_"))
                                 s.append(i->objectName());
                         return s;
                     }()).isEmpty());
        QCOMPARE(shown, buttons);
        // Remove buttons only for the owner, never on the own or the owner's row.
        const int removes = int(itemsNamed(view->contentItem(), "groupRemove_").size());
        // Of the three members, an owning "me" can remove the two others. A plain member gets no
        // remove button, not even in an open group.
        QCOMPARE(removes, role == "owner" ? 2 : 0);
    }
};

// The views need a GUI application, unlike the store tests.
QTEST_MAIN(DmViewsTest)
#include "DmViewsTest.moc"
