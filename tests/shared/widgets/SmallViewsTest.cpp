/*
 * Tests several small widgets and painters: superellipse and ring paths, image decoding and file
 * reading, avatars, painted items, the build badge and the update banner. Views are made from QML
 * text by show(), which returns a visible 400 x 300 window, and the tests then look items up by
 * objectName. One provider container, published for the whole run, stands behind the QML, and one
 * temporary folder holds the files written.
 */
#include <cmath>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include "QmlModules.h"
#include "app/FeatureWiring.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "shared/widgets/ImageFiles.h"
#include "shared/widgets/PaintedWhileShown.h"
#include "shared/widgets/ShapedImage.h"
#include "shared/widgets/SuperellipsePath.h"
#include "shared/widgets/WaveRing.h"

using namespace ch;

namespace {

QByteArray imageBytes(QSize size, const char* format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A painted item that fills its box and counts how often it paints.
class CountingPaint : public PaintedWhileShown {
public:
    using PaintedWhileShown::PaintedWhileShown;
    void paint(QPainter* painter) override
    {
        ++paints;
        painter->fillRect(boundingRect(), Qt::red);
    }
    int paints = 0;
};

} // namespace

class SmallViewsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Lives as long as the test object; cleanupTestCase() takes the shared pointer to it back
    // before it is destroyed.
    ProviderContainer container{featureWiring()};

    // qml is one root object without imports, as they are put in front here. The helper returns a
    // value, so QVERIFY, which returns nothing, cannot be used in it; a broken text or a window
    // that never shows ends the program through qFatal.
    std::unique_ptr<QQuickView> show(const QByteArray& qml)
    {
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport CorvidHall.Widgets\n" + qml, QUrl());
        auto* root = qobject_cast<QQuickItem*>(component.create());
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        root->setObjectName(QStringLiteral("testRoot"));
        // Two parents are needed: the QObject parent owns the item and lets findChild() reach it,
        // the item parent puts it in the scene. The view has no source of its own, so the size is
        // set by hand as well.
        root->setParent(view.get());
        root->setParentItem(view->contentItem());
        root->setSize(QSizeF(400, 300));
        view->resize(400, 300);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            qFatal("no window");
        // Runs the work queued while the items were created, so the caller sees its results.
        drainMicrotasks();
        return view;
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        ProviderContainer::setApp(&container);
    }
    void cleanupTestCase() { ProviderContainer::setApp(nullptr); }

    void superellipseOfABox()
    {
        const QPainterPath path = superellipsePath(QSizeF(40, 40));
        QCOMPARE(path.elementCount(), 74);  // 73 points and the closing line
        QCOMPARE(QPointF(path.elementAt(0)), QPointF(40, 20));
        const auto near = [](QPointF a, QPointF b) { return QLineF(a, b).length() < 1e-3; };
        // 72 steps go once round: element 18 is a quarter of the way, at the bottom since y grows
        // downwards, and element 54 three quarters, at the top.
        QVERIFY(near(path.elementAt(18), QPointF(20, 40)));
        QVERIFY(near(path.elementAt(54), QPointF(20, 0)));
        QCOMPARE(WaveRing::ringPath(QSizeF(40, 40), 0).elementCount(), 161);  // the 161st point closes the ring
    }

    void brokenOrHugeImagesDecodeToNothing()
    {
        QVERIFY(ShapedImage::decode(QByteArray("not an image"), 512).isNull());
        QVERIFY(ShapedImage::decode(QByteArray(), 512).isNull());
        // The limit applies to the longer side: 2000 becomes 512, a factor of 0.256, and 1000
        // becomes 256.
        const QImage big = ShapedImage::decode(imageBytes(QSize(2000, 1000)), 512);
        QCOMPARE(big.size(), QSize(512, 256));

        ImageFiles files;
        QFile notImage(dir.filePath(QStringLiteral("notes.png")));
        QVERIFY(notImage.open(QIODevice::WriteOnly));
        notImage.write("plain text with an image name");
        // Closing flushes the buffered text, so readImage() finds the whole content. That content
        // decides, not the .png name.
        notImage.close();
        QCOMPARE(files.readImage(QUrl::fromLocalFile(notImage.fileName())).value(QStringLiteral("error")).toString(),
                 QStringLiteral("This file is not an image"));
        QVERIFY(files.readImage(QUrl::fromLocalFile(dir.filePath(QStringLiteral("absent.png")))).contains(QStringLiteral("error")));

        QFile photo(dir.filePath(QStringLiteral("photo.jpg")));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write(imageBytes(QSize(800, 600), "JPEG"));
        photo.close();
        const QVariantMap read = files.readImage(QUrl::fromLocalFile(photo.fileName()));
        QVERIFY(read.contains(QStringLiteral("bytes")));
        // The square lies inside the 800 x 600 picture, ending at (500, 450); its 400 px are
        // enlarged to 512.
        const QByteArray cropped = files.cropSquare(read.value(QStringLiteral("bytes")).toByteArray(), QRectF(100, 50, 400, 400));
        QImage out;
        QVERIFY(out.loadFromData(cropped, "JPEG"));
        QCOMPARE(out.size(), QSize(512, 512));
    }

    void avatarsFallBackToTheirInitial()
    {
        // Object literals stand in parentheses because QML would read bare braces as a block of
        // statements.
        auto view = show(
            "Item {\n"
            "UserAvatar { objectName: \"u1\"; user: ({ userId: \"u1\", displayName: \"ada\", status: \"idle\" }); showPresence: true }\n"
            "UserAvatar { objectName: \"u2\"; user: ({ userId: \"u2\", displayName: \"\", avatarThumbUrl: \"http://x/a.png\" }) }\n"
            "ServerAvatar { objectName: \"s1\"; server: ({ serverId: \"s1\", name: \"ñandú\", iconThumbUrl: \"http://x/i.png\" }) }\n"
            "}\n");
        auto* root = view->findChild<QQuickItem*>(QStringLiteral("testRoot"));
        // Both user avatars have a label of the same name, so the search starts at the avatar. A
        // missing item gives an empty string and a failed comparison instead of a null access.
        const auto initialOf = [&](const char* avatar, const char* label) {
            auto* a = root->findChild<QQuickItem*>(QString::fromLatin1(avatar));
            auto* text = a ? a->findChild<QQuickItem*>(QString::fromLatin1(label)) : nullptr;
            return text ? text->property("text").toString() : QString();
        };
        QCOMPARE(initialOf("u1", "avatarInitial"), QStringLiteral("A"));
        QCOMPARE(initialOf("u2", "avatarInitial"), QStringLiteral("?"));  // a URL without a hash fetches nothing
        QCOMPARE(initialOf("s1", "serverInitial"), QStringLiteral("Ñ"));
        auto* dot = root->findChild<QQuickItem*>(QStringLiteral("u1"))->findChild<QQuickItem*>(QStringLiteral("presenceIndicator"));
        QCOMPARE(dot->property("color").value<QColor>(), QColor(0xFF, 0xB7, 0x4D));
        // The dot takes 0.36 of the avatar's width: 14.4 for the 40 px used when no size is set.
        QCOMPARE(dot->width(), 40 * 0.36);
    }

    void hiddenPaintedItemsHoldNoPicture()
    {
        auto view = show("Item { Item { objectName: \"holder\"; width: 40; height: 40 } }\n");
        auto* holder = view->findChild<QQuickItem*>(QStringLiteral("holder"));
        // holder becomes both owner and item parent, so hiding holder hides this item too.
        auto* item = new CountingPaint(holder);
        item->setSize(QSizeF(40, 40));
        item->setVisible(false);
        // grabWindow() renders a frame, so a call to drawn() can itself cause painting and must
        // come before the count is read. (20, 20) is the middle of the 40 x 40 box.
        const auto drawn = [&] { return view->grabWindow().pixelColor(20, 20) == QColor(Qt::red); };

        // Made hidden: no picture is painted for it at all.
        QVERIFY(!drawn());
        QCOMPARE(item->paints, 0);
        // Shown: painted in the very frame that shows it.
        item->setVisible(true);
        QVERIFY(drawn());
        QCOMPARE(item->paints, 1);
        // Hidden and shown again, itself or through its parent: the picture was let go, and is
        // painted afresh.
        item->setVisible(false);
        QVERIFY(!drawn());
        item->setVisible(true);
        QVERIFY(drawn());
        QCOMPARE(item->paints, 2);
        // Only the parent's visibility is set here, not the item's own, yet the item's picture has
        // to go as well.
        holder->setVisible(false);
        QVERIFY(!drawn());
        holder->setVisible(true);
        QVERIFY(drawn());
        QCOMPARE(item->paints, 3);
    }

    void badgeLetsClicksThroughAndBannerStaysClosed()
    {
        auto view = show(
            "Item {\n"
            "property int clicks: 0\n"
            "MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }\n"
            "BuildInfoBadge {}\n"
            "UpdateBanner { id: banner; objectName: \"banner\" }\n"
            "}\n");
        // The badge's box ends at (396, 296), so this point is on it; it is stacked over the
        // MouseArea, which still has to get the click.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(395, 295));
        QCOMPARE(view->findChild<QQuickItem*>(QStringLiteral("testRoot"))->property("clicks").toInt(), 1);

        // Nothing in its corner: 4 px from the right and bottom edges.
        auto* box = view->findChild<QQuickItem*>(QStringLiteral("testRoot"))->findChild<QQuickItem*>(QStringLiteral("buildInfoBadge"));
        QVERIFY(box);
        QCOMPARE(box->mapToScene(QPointF(0, box->height())).y(), 296.0);
        QCOMPARE(box->mapToScene(QPointF(box->width(), 0)).x(), 396.0);

        QQuickItem* root = view->findChild<QQuickItem*>(QStringLiteral("testRoot"));
        QObject* banner = root->findChild<QObject*>(QStringLiteral("banner"));
        QCOMPARE(banner->property("shown").toBool(), false);
        // The box is made only once there is something to show.
        QVERIFY(!root->findChild<QQuickItem*>(QStringLiteral("updateBanner")));
        banner->setProperty("desktopUpdateReady", true);
        QCOMPARE(banner->property("shown").toBool(), true);
        auto* bannerBox = root->findChild<QQuickItem*>(QStringLiteral("updateBanner"));
        QVERIFY(bannerBox && bannerBox->isVisible());
        // Centred and 12 px from the top; a box of odd width sits half a pixel off the middle.
        QTRY_VERIFY(std::abs(bannerBox->mapToScene(QPointF(bannerBox->width() / 2, 0)).x() - 200) <= 0.5);
        QCOMPARE(bannerBox->mapToScene(QPointF(0, 0)).y(), 12.0);

        // Its buttons act on the banner: reload asks for the update, the cross closes it.
        QSignalSpy reload(banner, SIGNAL(applyUpdateRequested()));
        const auto click = [&](const char* name) {
            auto* button = root->findChild<QQuickItem*>(QString::fromLatin1(name));
            QVERIFY2(button, name);
            const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
        };
        click("updateReload");
        QCOMPARE(reload.count(), 1);
        click("updateClose");
        QCOMPARE(banner->property("dismissed").toBool(), true);
        QTRY_VERIFY(!root->findChild<QQuickItem*>(QStringLiteral("updateBanner")));
        // A second reason to show the banner changes nothing once it has been dismissed.
        banner->setProperty("flatpakUpdateReady", true);
        QCOMPARE(banner->property("shown").toBool(), false);
    }
};

QTEST_MAIN(SmallViewsTest)
#include "SmallViewsTest.moc"
