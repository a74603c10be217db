#include <QQmlComponent>
#include <QQuickItem>
#include <QtTest>

#include <functional>

#include "QmlModules.h"
#include "devservice/world/MessageData.h"
#include "features/chat/ChatScreenModel.h"
#include "support/ChatScreenFixture.h"

using namespace ch;
using namespace ch::test;

// What a message row of the demo world's channel of every kind shows and opens: the 3D model
// behind the card's "Preview", the full-window image behind a tap on a picture, and quotes of
// replied-to messages (in the row and in the composer's reply bar).
class RowViewsTest : public QObject, ChatScreenFixture {
    Q_OBJECT

    QQuickItem* host = nullptr;

    ChatScreenModel* model() { return screen->property("model").value<ChatScreenModel*>(); }
    devservice::MessageData& data() { return fixture->world().part<devservice::MessageData>(); }
    QString idOf(const QString& start)
    {
        for (const devservice::StoredMessage& m : data().messages(channelId))
            if (m.content.startsWith(start))
                return m.messageId;
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openScreen(QStringLiteral("every-kind"), QSize(1100, 7000)));
        // The dialogs open on the window's root view host, as in the app.
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport CorvidHall.Ui\nViewHost { root: true }", QUrl());
        host = qobject_cast<QQuickItem*>(component.create());
        QVERIFY2(host, qPrintable(component.errorString()));
        host->setParentItem(view->contentItem());
        host->setSize(screen->size());
        QVERIFY(QTest::qWaitFor([&] { return model() && !model()->isLoading() && model()->messages()->rowCount() > 10; }, 10000));
    }

    void cleanupTestCase()
    {
        delete host;
        closeScreen();
    }

    // "Preview" replaces the card by the viewer, which downloads and parses the file and shows
    // the model, not its download card.
    void modelPreviewShowsTheModel()
    {
        QQuickItem* card = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (card = findVisibleQuickItem(screen, QStringLiteral("attachmentModel"))); }, 15000));
        QQuickItem* preview = findVisibleQuickItem(card, QStringLiteral("fileRowAction"));
        QVERIFY(preview);
        QCOMPARE(preview->property("text").toString(), QStringLiteral("Preview"));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(preview));
        QQuickItem* frame = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (frame = findVisibleQuickItem(card, QStringLiteral("model3d-native-viewer"))); }, 5000));
        QObject* loader = frame->property("loader").value<QObject*>();
        QVERIFY(loader);
        QCOMPARE(loader->property("filename").toString(), QStringLiteral("perch.stl"));
        QVERIFY(loader->property("sizeBytes").toLongLong() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(loader->property("state").toInt() != 0, 10000);
        QCOMPARE(loader->property("state").toInt(), 1);  // ready
        QVERIFY(findVisibleQuickItem(frame, QStringLiteral("cpuModel3dView")));
        QVERIFY(!findVisibleQuickItem(frame, QStringLiteral("model3dDownloadCard")));
        // The card makes room for the frame.
        QCOMPARE(card->width(), frame->width());
        QVERIFY(card->height() > 200);
    }

    // A tap on a picture opens it across the window, loaded and drawn; a tap closes it again.
    void imageTapOpensTheLightbox()
    {
        QQuickItem* image = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            for (QQuickItem* candidate : visibleQuickItems(screen, QStringLiteral("attachmentImage")))
                if (candidate->property("shown").toBool())
                    image = candidate;
            return image != nullptr;
        }, 15000));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(image));
        QQuickItem* box = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (box = findVisibleQuickItem(view->contentItem(), QStringLiteral("imageLightbox"))); }, 3000));
        QQuickItem* picture = findVisibleQuickItem(box, QStringLiteral("lightboxImage"));
        QVERIFY(picture);
        QTRY_COMPARE_WITH_TIMEOUT(picture->property("status").toInt(), 1, 10000);  // Image.Ready
        // The page fills the window but the dialog's margins, and the picture is drawn in it.
        QCOMPARE(box->width(), view->width() - 48.0);
        QCOMPARE(box->height(), view->height() - 48.0);
        QVERIFY(picture->property("paintedWidth").toDouble() > 100);
        QVERIFY(picture->property("paintedHeight").toDouble() > 100);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(box));
        QTRY_VERIFY(!findVisibleQuickItem(view->contentItem(), QStringLiteral("imageLightbox")));
    }

    // The quote of the welcome, whose spoiler the reader has not revealed, keeps it hidden and
    // shows no markup.
    void rowQuoteKeepsSpoilersHidden()
    {
        QQuickItem* quote = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (quote = findVisibleQuickItem(screen, QStringLiteral("replyPreview"))); }, 15000));
        QStringList texts;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (item->inherits("QQuickText"))
                texts.append(item->property("text").toString());
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(quote);
        const QString all = texts.join('\n');
        QVERIFY2(all.contains(QStringLiteral("Welcome to every-kind! Here we try all the things")), qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("hidden spoiler")) && !all.contains(QStringLiteral("||")), qPrintable(all));
    }

    // Replying to a message that mentions a user, a role and a channel: the reply bar names them.
    void replyBarNamesMentions()
    {
        const QString id = idOf(QStringLiteral("Hey @"));
        QVERIFY(!id.isEmpty());
        model()->reply(id);
        QQuickItem* text = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (text = findVisibleQuickItem(screen, QStringLiteral("replyHeaderText"))); }, 5000));
        const QString shown = text->property("text").toString();
        QVERIFY2(shown.contains(QStringLiteral("Hey @Demo, the @Night Watch meets tonight. @everyone is welcome; see #general.")),
                 qPrintable(shown));
        QVERIFY(findVisibleQuickItem(screen, QStringLiteral("cancelReplyButton")));
        QMetaObject::invokeMethod(findVisibleQuickItem(screen, QStringLiteral("cancelReplyButton")), "clicked");
        QTRY_VERIFY(!findVisibleQuickItem(screen, QStringLiteral("replyHeader")));
    }
};

QTEST_MAIN(RowViewsTest)
#include "RowViewsTest.moc"
