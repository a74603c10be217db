// The stage's tiles as views, offscreen: a share tile's stream volume with mute and unmute, what
// the own share leaves out, the accent border of a large tile, and the badges of a participant
// tile when the person and a moderator switched the same thing off.
#include "QmlModules.h"
#include "app/FeatureWiring.h"
#include "core/state/ProviderContainer.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

using namespace ch;

// The container is shared by all tests of the class, while each test builds its own view and tile,
// so volumes and flags do not carry over.
class VoiceTilesViewTest : public QObject {
    Q_OBJECT

    ProviderContainer container{featureWiring()};

    // Builds one tile from a QML snippet and returns its window once it is exposed. Failures end
    // the run with qFatal(), because QVERIFY returns without a value and cannot be used in a
    // function that returns one.
    std::unique_ptr<QQuickView> show(const QByteArray& qml)
    {
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport CorvidHall.VoiceWidgets\n" + qml, QUrl());
        auto* root = qobject_cast<QQuickItem*>(component.create());
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        // Two different parents: the QObject parent makes the view own and delete the tile, the
        // parent item puts it into the scene. The component is local and may go, the created
        // object stays.
        root->setParent(view.get());
        root->setParentItem(view->contentItem());
        // The content item does not size its children, so the tile gets the window's size
        // explicitly.
        root->setSize(QSizeF(480, 270));
        view->resize(480, 270);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            qFatal("no window");
        return view;
    }
    // Relies on show() having put the tile in as the first child; the content item must not be
    // empty.
    static QQuickItem* root(QQuickView& view) { return view.contentItem()->childItems().constFirst(); }
    // By object name through the item tree (items a Repeater makes are not the QObject children of
    // the tile).
    static QQuickItem* findIn(QQuickItem* item, const QString& name)
    {
        // Depth first, with the item itself before its children: the first match wins, and null
        // comes back when the name is nowhere in the tree.
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = findIn(child, name))
                return found;
        return nullptr;
    }
    static QQuickItem* find(QQuickView& view, const QString& name) { return findIn(root(view), name); }
    static void click(QQuickView& view, QQuickItem* item)
    {
        // Clicks the item's centre in window coordinates: one of 40 x 20 at (100, 50) is hit at
        // (120, 60). The event goes through the window, so the item must be shown and not be
        // covered.
        QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

private slots:
    void initTestCase()
    {
        // The style has to be chosen before the first QML that uses the controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        ProviderContainer::setApp(&container);
    }
    // Clears the pointer while the container, a member of this object, still exists.
    void cleanupTestCase() { ProviderContainer::setApp(nullptr); }

    void streamVolumeMutesAndRestores()
    {
        auto view = show("ScreenShareTile { userId: \"u1\"; name: \"Rook\" }");
        QQuickItem* tile = root(*view);
        // The signal is declared in QML and has no C++ member to point to, so the spy finds it by
        // its signature.
        QSignalSpy sent(tile, SIGNAL(volumeChosen(double)));
        QQuickItem* mute = find(*view, QStringLiteral("screenshare_mute_u1"));
        QVERIFY(mute && mute->isVisible());
        QVERIFY(!find(*view, QStringLiteral("screenshare_debug_u1"))->isVisible());

        // Untyped parameters of a QML function are QVariant; the call is matched by type, so a
        // plain double would not find it.
        QMetaObject::invokeMethod(tile, "setVolume", Q_ARG(QVariant, 0.7));
        click(*view, mute);
        QCOMPARE(tile->property("volume").toDouble(), 0.0);
        click(*view, mute);
        QCOMPARE(tile->property("volume").toDouble(), 0.7);
        // Dragged to 0, then unmuted: the last value above 0 comes back.
        QMetaObject::invokeMethod(tile, "setVolume", Q_ARG(QVariant, 0.4));
        QMetaObject::invokeMethod(tile, "setVolume", Q_ARG(QVariant, 0.0));
        click(*view, mute);
        QCOMPARE(tile->property("volume").toDouble(), 0.4);
        // Each change is sent once, mutes included: 0.7, 0, 0.7, 0.4, 0, 0.4.
        QCOMPARE(sent.size(), 6);
        QCOMPARE(sent.last().first().toDouble(), 0.4);
        QCOMPARE(tile->property("border").value<QObject*>()->property("width").toInt(), 0);
    }

    void ownShareHasNoVolumeAndALargeTileItsBorder()
    {
        // The tile is both the own one and large: the first hides the volume controls and shows
        // the debug element, the second gives the border its width of 2.
        auto view = show("ScreenShareTile { userId: \"me\"; name: \"Me\"; isSelf: true; large: true }");
        QVERIFY(!find(*view, QStringLiteral("screenshare_mute_me"))->isVisible());
        QVERIFY(!find(*view, QStringLiteral("screenshare_volume_me"))->isVisible());
        QVERIFY(find(*view, QStringLiteral("screenshare_debug_me"))->isVisible());
        // No picture yet: "You are sharing".
        QVERIFY(find(*view, QStringLiteral("screenshare_tile_local_overlay"))->isVisible());
        QCOMPARE(root(*view)->property("border").value<QObject*>()->property("width").toInt(), 2);
    }

    void badgesShowWhatAModeratorDidFirst_data()
    {
        // A piece of QML with property bindings, inserted into the tile's source as it stands.
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("deafened by both: amber only") << QByteArray("deafened: true; serverDeafened: true")
                                                      << QStringList{"participant_tile_server_deafen_badge"};
        QTest::newRow("muted by both: amber only") << QByteArray("muted: true; serverMuted: true")
                                                   << QStringList{"participant_tile_server_mute_badge"};
        // The names are listed in the order in which the test looks them up, deafen before mute,
        // since the lists are compared with their order.
        QTest::newRow("self-muted and deafened") << QByteArray("muted: true; deafened: true")
                                                 << QStringList{"participant_tile_deafen_badge", "participant_tile_mute_badge"};
        QTest::newRow("sharing") << QByteArray("screenshare: true") << QStringList{"participant_tile_share_badge"};
    }
    void badgesShowWhatAModeratorDidFirst()
    {
        QFETCH(QByteArray, flags);
        QFETCH(QStringList, visible);
        auto view = show("ParticipantTile { userId: \"u2\"; name: \"Jay\"; " + flags + " }");
        QStringList shown;
        // Goes through the five badges in a fixed order, whatever their place in the tile. A badge
        // that was not created and one that is hidden both count as not shown, so the compare also
        // catches a badge too many.
        for (const char* name : {"participant_tile_server_deafen_badge", "participant_tile_deafen_badge",
                                 "participant_tile_server_mute_badge", "participant_tile_mute_badge", "participant_tile_share_badge"})
            if (QQuickItem* badge = find(*view, QString::fromLatin1(name)); badge && badge->isVisible())
                shown << QString::fromLatin1(name);
        QCOMPARE(shown, visible);
    }
};

QTEST_MAIN(VoiceTilesViewTest)
#include "VoiceTilesViewTest.moc"
