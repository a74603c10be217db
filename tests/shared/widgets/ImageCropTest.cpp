/*
 * Checks image cropping at three levels: the arithmetic of imagecrop, the ImageCropper that
 * decodes bytes and encodes the cut square, and the QML crop screen in a real window. QtTest runs
 * a slot once per row of the slot of the same name ending in _data. Pictures are made in memory.
 * The decoding and screen tests retry their checks, because results arrive through the event loop.
 */
#include <QBuffer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QtTest>

#include "QmlModules.h"

#include "shared/widgets/ImageCropMath.h"
#include "shared/widgets/ImageCropper.h"

using namespace ch;

class ImageCropTest : public QObject {
    Q_OBJECT

private slots:
    // The style must be chosen before QML that imports Qt Quick Controls is loaded, hence once,
    // ahead of all tests.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // The side in source pixels is maskSide / (viewScale * zoom), capped by the shorter side of
    // the source; the square is centred, then shifted against the pan. Column names and types must
    // match the QFETCH lines, which look them up at run time.
    void squareUnderTheMask_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<double>("viewScale");
        QTest::addColumn<double>("maskSide");
        QTest::addColumn<QRect>("expected");
        // A view drawing one source pixel per view pixel with a mask as wide as the shorter side.
        QTest::newRow("square source, zoom 1: all of it") << QSize(800, 800) << 1.0 << QPointF() << 1.0 << 800.0
                                                         << QRect(0, 0, 800, 800);
        // 500 / (1.0 * 2) gives a side of 250; centred on (500, 250) it starts at (375, 125).
        QTest::newRow("1000 x 500 at zoom 2: the centre quarter") << QSize(1000, 500) << 2.0 << QPointF() << 1.0 << 500.0
                                                                  << QRect(375, 125, 250, 250);
        QTest::newRow("zoom below 1 crops as zoom 1") << QSize(1000, 500) << 0.5 << QPointF() << 1.0 << 500.0
                                                     << QRect(250, 0, 500, 500);
        // Dragging right brings the left part under the mask, so x falls: 375 - 5000 / 2 is below
        // 0 and is held there.
        QTest::newRow("panned far right stops at the left edge") << QSize(1000, 500) << 2.0 << QPointF(5000, 0) << 1.0
                                                                << 500.0 << QRect(0, 125, 250, 250);
        QTest::newRow("panned far up stops at the bottom edge") << QSize(1000, 500) << 2.0 << QPointF(0, -5000) << 1.0
                                                               << 500.0 << QRect(375, 250, 250, 250);
        // 1000 x 500 fitted into an 800 x 600 view (0.8 view px per source px), mask 450 px wide.
        QTest::newRow("fitted, zoom 1: mask taller than the picture") << QSize(1000, 500) << 1.0 << QPointF() << 0.8 << 450.0
                                                                      << QRect(250, 0, 500, 500);
        // 450 / (0.8 * 2) = 281.25 becomes a side of 281; the corner, 359.4 and 109.4, becomes
        // (359, 109).
        QTest::newRow("fitted, zoom 2: what the mask covers") << QSize(1000, 500) << 2.0 << QPointF() << 0.8 << 450.0
                                                              << QRect(359, 109, 281, 281);
        // Pan counts view pixels: 80 / (0.8 * 2) = 50 source pixels, so x goes from 359 to 309.
        QTest::newRow("fitted, zoom 2, dragged 80 px right") << QSize(1000, 500) << 2.0 << QPointF(80, 0) << 0.8 << 450.0
                                                             << QRect(309, 109, 281, 281);
        // The side 50.5 becomes 51. A corner of 50.5 rounded up as well would end at 102 in a 101
        // px picture, so it stays at 50.
        QTest::newRow("halves never reach past the edge") << QSize(101, 101) << 1.0 << QPointF(-1000, -1000) << 1.0
                                                          << 50.5 << QRect(50, 50, 51, 51);
        QTest::newRow("no image") << QSize() << 1.0 << QPointF() << 1.0 << 100.0 << QRect();
    }
    void squareUnderTheMask()
    {
        QFETCH(QSize, source);
        QFETCH(double, zoom);
        QFETCH(QPointF, pan);
        QFETCH(double, viewScale);
        QFETCH(double, maskSide);
        QFETCH(QRect, expected);
        QCOMPARE(imagecrop::cropSquare(source, zoom, pan, viewScale, maskSide), expected);
    }

    // Scrolling is positive downwards. From 0.52 a 100 px step would land below 0.5, so the limit
    // decides there.
    void wheelZoomsWithinLimits_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("scroll");
        QTest::addColumn<double>("expected");
        QTest::newRow("a 100 px step down zooms out") << 1.0 << 100.0 << 0.9;
        QTest::newRow("a 100 px step up zooms in") << 1.0 << -100.0 << 1.1;
        QTest::newRow("stops at 0.5") << 0.52 << 100.0 << 0.5;
        QTest::newRow("stops at 5") << 4.9 << -100.0 << 5.0;
    }
    void wheelZoomsWithinLimits()
    {
        QFETCH(double, zoom);
        QFETCH(double, scroll);
        QFETCH(double, expected);
        // 0.9 and 1.1 have no exact binary form, so a small relative error is allowed; this works
        // since no expected value is zero.
        QVERIFY(qFuzzyCompare(imagecrop::wheelZoom(zoom, scroll), expected));
    }

    void resultIsTheSquareAtTheOutputSize_data()
    {
        QTest::addColumn<QRect>("square");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("png");
        QTest::addColumn<QColor>("colour");
        // The source: left half red, right half blue, 300 x 200.
        QTest::newRow("right half, enlarged to 512 PNG") << QRect(200, 50, 100, 100) << 512 << true << QColor(Qt::blue);
        QTest::newRow("left half, 64 px preview") << QRect(0, 0, 100, 100) << 64 << true << QColor(Qt::red);
        QTest::newRow("JPEG of the right half") << QRect(150, 0, 150, 150) << 512 << false << QColor(Qt::blue);
    }
    void resultIsTheSquareAtTheOutputSize()
    {
        QFETCH(QRect, square);
        QFETCH(int, side);
        QFETCH(bool, png);
        QFETCH(QColor, colour);
        QImage source(300, 200, QImage::Format_RGB32);
        source.fill(Qt::red);
        for (int y = 0; y < 200; ++y)
            for (int x = 150; x < 300; ++x)
                source.setPixel(x, y, qRgb(0, 0, 255));
        const QByteArray bytes = ImageCropper::cropImage(source, square, side, png);
        QImage out;
        QVERIFY(out.loadFromData(bytes, png ? "PNG" : "JPEG"));
        QCOMPARE(out.size(), QSize(side, side));
        const QColor centre = out.pixelColor(side / 2, side / 2);
        // Only the middle pixel is compared, far from edges where scaling blends colours, and with
        // a margin of 7 per channel because JPEG is lossy.
        QVERIFY2(qAbs(centre.red() - colour.red()) < 8 && qAbs(centre.blue() - colour.blue()) < 8,
                 qPrintable(centre.name()));
        // A null source gives empty bytes rather than an encoded blank picture.
        QVERIFY(ImageCropper::cropImage(QImage(), square, side, png).isEmpty());
    }

    void cropperDecodesOnceAndReportsBrokenBytes()
    {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");

        ImageCropper cropper;
        cropper.setBytes(bytes);
        // setBytes() only starts the decoding: the status is Decoding on return, and Ready comes
        // once the event loop has run.
        QCOMPARE(cropper.status(), ImageCropper::Status::Decoding);
        QTRY_COMPARE(cropper.status(), ImageCropper::Status::Ready);
        QCOMPARE(cropper.sourceSize(), QSize(640, 480));
        // (640 - 480) / 2 = 80 on the left; the full height is used.
        QCOMPARE(cropper.cropRect(1.0, QPointF(), 1.0, 480), QRect(80, 0, 480, 480));
        QVERIFY(!cropper.crop(cropper.cropRect(1.0, QPointF(), 1.0, 480), 512, false).isEmpty());

        // The same object takes new bytes after a success; once they fail, crop() must not fall
        // back on the earlier picture.
        cropper.setBytes(QByteArray("not an image"));
        QTRY_COMPARE(cropper.status(), ImageCropper::Status::Failed);
        QVERIFY(cropper.crop(QRect(0, 0, 10, 10), 512, true).isEmpty());
    }

    void screenTitleFollowsTheShape_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("image");
        QTest::addColumn<QString>("title");
        QTest::newRow("circle") << "circle" << true << "Crop profile picture";
        QTest::newRow("square") << "square" << true << "Crop image";
        QTest::newRow("bytes that are no image") << "square" << false << "Crop image";
    }
    void screenTitleFollowsTheShape()
    {
        QFETCH(QString, shape);
        QFETCH(bool, image);
        QFETCH(QString, title);
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray bytes("not an image");
        if (image) {
            bytes.clear();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
        }
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        // Initial properties are applied while the root object is created, so they must be set
        // before setSource().
        view.setInitialProperties({{QStringLiteral("imageBytes"), bytes}, {QStringLiteral("shape"), shape}});
        view.setSource(QUrl(QStringLiteral("qrc:/CorvidHall/Widgets/ImageCropScreen.qml")));
        QVERIFY(view.rootObject());
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QQuickItem* root = view.rootObject();
        QCOMPARE(root->findChild<QQuickItem*>(QStringLiteral("cropTitle"))->property("text").toString(), title);
        auto* confirm = root->findChild<QQuickItem*>(QStringLiteral("cropConfirm"));
        if (image) {
            // The preview appears once the gestures rest, and Confirm becomes possible.
            QTRY_VERIFY(root->property("hasPreview").toBool());
            QVERIFY(confirm->isEnabled());
        } else {
            QTRY_VERIFY(root->findChild<QQuickItem*>(QStringLiteral("cropNotAnImage"))->isVisible());
            QVERIFY(!confirm->isEnabled());
        }
    }
};

// QTEST_MAIN supplies main() with an application object, which the window test needs; the moc
// include follows because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(ImageCropTest)
#include "ImageCropTest.moc"
