#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include <functional>

#include "models/MentionEntity.h"
#include "shared/widgets/message_views/MessageTextItem.h"
#include "shared/widgets/message_views/MessageTextLayout.h"
#include "shared/widgets/message_views/MessageViews.h"
#include "shared/widgets/message_views/RarityImageProvider.h"

#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickTextureFactory>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QThreadPool>

#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qsgadaptationlayer_p.h>

using namespace ch;

namespace {

const QString kUser = QStringLiteral("0a1b2c3d-0000-4000-8000-000000000001");

MessageRenderContext context()
{
    MessageRenderContext c;
    c.csBaseUrl = QStringLiteral("http://cs.test/");
    c.currentUserId = kUser;
    c.mentions.append(MentionEntity::fromJson(QJsonObject{{"type", "user"}, {"id", kUser}, {"name", "Demo Bird"}}));
    return c;
}

// The item over the first text block of a message, laid out at `width`.
std::unique_ptr<MessageTextItem> itemFor(const QString& text, qreal width = 600)
{
    auto item = std::make_unique<MessageTextItem>();
    item->setFontPx(14);
    item->setAvailableWidth(width);
    item->setBlock(QVariant::fromValue(renderMessageText(text, context()).blocks.value(0)));
    return item;
}

// The middle of the character at `position`.
QPointF pointAt(const MessageTextItem& item, int position)
{
    const QRectF before = item.positionRect(position);
    const QRectF after = item.positionRect(position + 1);
    const qreal x = after.y() == before.y() ? (before.x() + after.x()) / 2 : before.x() + 2;
    return {x, before.y() + before.height() / 2};
}

// What an item put into the scene graph.
struct Drawn {
    QList<QSGRectangleNode*> rects;
    QList<QSGImageNode*> images;
    int glyphNodes = 0;
    QList<QSGNode*> all;

    QList<quint32> rectColors() const
    {
        QList<quint32> out;
        for (const QSGRectangleNode* r : rects)
            if (!out.contains(r->color().rgba()))
                out.append(r->color().rgba());
        std::sort(out.begin(), out.end());
        return out;
    }
};

Drawn drawnBy(QQuickItem* item)
{
    Drawn d;
    std::function<void(QSGNode*)> walk = [&](QSGNode* n) {
        for (QSGNode* c = n->firstChild(); c; c = c->nextSibling()) {
            d.all.append(c);
            if (auto* r = dynamic_cast<QSGRectangleNode*>(c))
                d.rects.append(r);
            else if (auto* i = dynamic_cast<QSGImageNode*>(c))
                d.images.append(i);
            else if (dynamic_cast<QSGGlyphNode*>(c))
                ++d.glyphNodes;
            walk(c);
        }
    };
    if (QSGNode* node = QQuickItemPrivate::get(item)->paintNode)
        walk(node);
    return d;
}

// Items shown in a black window whose frames the test draws (grab) itself.
class Stage {
public:
    Stage()
    {
        window_.setColor(Qt::black);
        window_.resize(640, 200);
        window_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window_));
    }

    MessageTextItem* add(const QString& text, qreal y = 0, const MessageRenderContext& c = context())
    {
        auto* item = new MessageTextItem(window_.contentItem());
        QQmlEngine::setContextForObject(item, engine_.rootContext());  // the emoji pictures' provider
        item->setY(y);
        item->setFontPx(14);
        item->setAvailableWidth(600);
        item->setBlock(QVariant::fromValue(renderMessageText(text, c).blocks.value(0)));
        return item;
    }

    QImage frame() { return window_.grabWindow(); }

private:
    QQmlEngine engine_;
    QQuickWindow window_;
};

// The brightest channel of the frame's pixels inside `box`.
int brightestIn(const QImage& frame, const QRectF& box)
{
    int out = 0;
    const QRect at = box.toAlignedRect().intersected(frame.rect());
    for (int y = at.top(); y <= at.bottom(); ++y)
        for (int x = at.left(); x <= at.right(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            out = std::max({out, c.red(), c.green(), c.blue()});
        }
    return out;
}

// How many of the frame's pixels inside `box` are not `color`.
int pixelsOtherThan(const QImage& frame, const QRectF& box, QRgb color)
{
    int out = 0;
    const QRect at = box.toAlignedRect().intersected(frame.rect());
    for (int y = at.top(); y <= at.bottom(); ++y)
        for (int x = at.left(); x <= at.right(); ++x)
            out += frame.pixel(x, y) != color;
    return out;
}

// The line box of positions [from, to) on one line.
QRectF boxOf(const MessageTextItem& item, int from, int to)
{
    const QRectF a = item.positionRect(from);
    const QRectF b = item.positionRect(to);
    return {a.x() + item.x(), a.y() + item.y(), b.x() - a.x(), a.height()};
}

} // namespace

// The message text item: the renderer's runs laid out as one text (images one character each),
// what a point of it takes (links, spoilers), what a selection copies, and where user
// references go.
class MessageTextItemTest : public QObject {
    Q_OBJECT

private slots:
    // Which layout a message's text takes, chosen from what the renderer made: Qt's text layout
    // for runs of text alone, a text document only where inline images need its objects.
    void engineFollowsTheRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("document");
        QTest::newRow("plain words") << "Plain words about the weather" << false;
        QTest::newRow("emphasis, code, a link") << "**Bold** and *it* with `code` and https://example.org/a" << false;
        QTest::newRow("chips and a spoiler") << "@everyone see ||this|| #general" << false;
        QTest::newRow("paragraphs") << "a\n\nb" << false;
        QTest::newRow("a shortcode") << "nice :smile:" << true;
        QTest::newRow("an emoji alone") << "\U0001F44D" << true;
        QTest::newRow("a user reference") << "hey @" + kUser << true;
    }
    void engineFollowsTheRuns()
    {
        QFETCH(QString, text);
        QFETCH(bool, document);
        const QList<TextRun> runs = renderMessageText(text, context()).blocks.value(0).runs;
        QCOMPARE(MessageTextLayout::engineFor(runs) == MessageTextLayout::Engine::Document, document);
    }

    // The author line (name, gap, time) is text alone, and its gap is as wide as it was made.
    void authorLineIsTextAlone()
    {
        MessageViews views;
        const QList<TextRun> runs = views.authorLine(QStringLiteral("Magpie"), false, QStringLiteral("10:39"))
                                        .value<RenderedBlock>()
                                        .runs;
        QCOMPARE(MessageTextLayout::engineFor(runs), MessageTextLayout::Engine::Lines);
        const MessageTextLayout line(runs, QFont(), 1.15, 600);
        QCOMPARE(line.lineCount(), 1);
        QVERIFY(qAbs(line.positionRect(7).x() - line.positionRect(6).x() - 8) < 0.1);
    }

    // Text laid out by the lines engine sits on the same pixels as in a document: every
    // position, the size, the links under a point and the position nearest one.
    void enginesPlaceAlike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QTest::newRow("wrapped words") << "A longer message that wraps over several lines in the list, because people do write" << qreal(180);
        QTest::newRow("styles, code, link") << "**Bold** and *italic* with `code` and a link https://example.org/path?q=1 ~~x~~ __u__" << qreal(220);
        QTest::newRow("paragraphs, empty ones") << "first\n\nthird\n" << qreal(300);
        QTest::newRow("a word longer than the line") << "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b" << qreal(90);
        QTest::newRow("right to left") << QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D8\u05D5\u05D1 \u05DE\u05D0\u05D5\u05D3") << qreal(70);
        QTest::newRow("chips and a spoiler") << "@everyone look ||hidden words|| and #general" << qreal(160);
        QTest::newRow("no wrapping") << "def perch(bird):\n    return bird" << qreal(-1);
    }
    void enginesPlaceAlike()
    {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        const QList<TextRun> runs = renderMessageText(text, context()).blocks.value(0).runs;
        QVERIFY(!runs.isEmpty());
        QFont font;
        font.setPixelSize(14);
        MessageTextLayout lines(runs, font, 1.15, 1000, MessageTextLayout::Engine::Lines);
        MessageTextLayout document(runs, font, 1.15, 1000, MessageTextLayout::Engine::Document);
        // Laid out again at the width they are compared at.
        lines.setWidth(width);
        document.setWidth(width);
        QCOMPARE(lines.text(), document.text());
        QCOMPARE(lines.lineCount(), document.lineCount());
        QVERIFY(lines.lineCount() >= 1);
        QCOMPARE(lines.size().height(), document.size().height());
        QCOMPARE(lines.idealWidth(), document.idealWidth());
        for (int p = 0; p <= lines.text().size(); ++p)
            QCOMPARE(lines.positionRect(p), document.positionRect(p));
        for (qreal y = -4; y < lines.size().height() + 8; y += 3.5)
            for (qreal x = -4; x < lines.idealWidth() + 8; x += 5.5) {
                QCOMPARE(lines.hitTest({x, y}), document.hitTest({x, y}));
                QCOMPARE(lines.anchorAt({x, y}), document.anchorAt({x, y}));
            }
        const int end = int(lines.text().size());
        QCOMPARE(lines.copiedText(1, end), document.copiedText(1, end));
    }

    void laysOutTheRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("laidOut");
        QTest::newRow("markers are not shown") << "**bold** and _it_" << "bold and it";
        QTest::newRow("emoji are one image each") << "hi :smile: \U0001F525\U0001F525" << "hi \uFFFC \uFFFC\uFFFC";
        QTest::newRow("chips keep thin spaces") << "@everyone now" << "\u2009@everyone\u2009 now";
        QTest::newRow("user reference keeps its room") << "hey @" + kUser << "hey \uFFFCDemo Bird\u2009";
        QTest::newRow("line breaks are paragraphs") << "a\nb" << "a\nb";
        QTest::newRow("image links leave the text") << "look https://x.test/a.png" << "look ";
    }
    void laysOutTheRuns()
    {
        QFETCH(QString, text);
        QFETCH(QString, laidOut);
        QCOMPARE(itemFor(text)->layoutText(), laidOut);
    }

    // Inline images take the room their runs give them, on the line of the text.
    void imagesTakeTheirRoom_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("width");
        QTest::newRow("emoji in a text") << "a :smile: b" << 2 << 22;
        QTest::newRow("emoji-only text") << ":smile:" << 0 << 48;
        QTest::newRow("user reference room") << "hi @" + kUser << 3 << 18;
    }
    void imagesTakeTheirRoom()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, width);
        auto item = itemFor(text);
        QCOMPARE(item->layoutText().at(position), QChar(QChar::ObjectReplacementCharacter));
        const QRectF at = item->positionRect(position);
        QCOMPARE(qRound(item->positionRect(position + 1).x() - at.x()), width);
        QVERIFY(at.height() >= width * 0.9);
    }

    // The text wraps at the width it is given, and the item's size follows what it laid out.
    void wrapsToItsWidth()
    {
        const QString text = QStringLiteral("A longer message that wraps over several lines when the row is narrow enough.");
        auto item = itemFor(text, 2000);
        QCOMPARE(item->lineCount(), 1);
        const qreal oneLine = item->implicitHeight();
        item->setAvailableWidth(120);
        QVERIFY(item->lineCount() >= 4);
        QVERIFY(item->implicitHeight() >= 4 * oneLine * 0.9);
        const int last = int(item->layoutText().size()) - 1;
        QVERIFY(item->positionRect(last).x() <= 120);
        // The item is as large as what it laid out, no wider than the room it has.
        QVERIFY(item->width() <= 120 && item->width() > 60);
        QCOMPARE(item->height(), item->implicitHeight());
        QVERIFY(itemFor(QStringLiteral("hi"), 2000)->width() < 40);
    }

    // What a tap at a character takes: the link's address, the spoiler, or nothing.
    void pointsTakeLinksAndSpoilers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("link");
        QTest::newRow("web link") << "go www.a.test now" << 5 << "https://www.a.test";
        QTest::newRow("text before it") << "go www.a.test now" << 1 << "";
        QTest::newRow("text after it") << "go www.a.test now" << 15 << "";
        QTest::newRow("hidden spoiler") << "a ||secret|| b" << 4 << "spoiler:0";
        QTest::newRow("second spoiler") << "||x|| ||secret||" << 6 << "spoiler:1";
        QTest::newRow("javascript is no link") << "javascript:alert(1)" << 3 << "";
        QTest::newRow("mail address") << "write to a@b.test" << 11 << "mailto:a@b.test";
    }
    void pointsTakeLinksAndSpoilers()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QString, link);
        auto item = itemFor(text);
        const QPointF at = pointAt(*item, position);
        QCOMPARE(item->linkAt(at.x(), at.y()), link);
    }

    // A tap on a link asks the owner to open it; a tap beside it asks nothing.
    void tapsActivateLinks()
    {
        auto item = itemFor(QStringLiteral("go www.a.test now"));
        QSignalSpy activated(item.get(), &MessageTextItem::linkActivated);
        const auto tap = [&](QPointF at) {
            QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {});
            QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, {}, {});
            QCoreApplication::sendEvent(item.get(), &press);
            QCoreApplication::sendEvent(item.get(), &release);
        };
        tap(pointAt(*item, 1));
        QCOMPARE(activated.size(), 0);
        tap(pointAt(*item, 6));
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), QStringLiteral("https://www.a.test"));
    }

    // A selection copies what the reader sees: emoji as emoji, names with their blanks, no
    // thin spaces of chips.
    void selectionCopiesTheShownText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("copied");
        QTest::newRow("emphasis") << "**bold** and _it_" << "bold and it";
        QTest::newRow("emoji") << "hi :smile:!" << "hi \U0001F60A!";
        QTest::newRow("chip") << "@everyone now" << "@everyone now";
        QTest::newRow("user reference") << "hey @" + kUser << "hey @Demo Bird";
        QTest::newRow("paragraphs") << "a\nb" << "a\nb";
    }
    void selectionCopiesTheShownText()
    {
        QFETCH(QString, text);
        QFETCH(QString, copied);
        auto item = itemFor(text);
        item->select(0, int(item->layoutText().size()));
        QCOMPARE(item->selectedText(), copied);
        item->copySelection();
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    // A drag selects from the press to the pointer; a new press clears it.
    void dragSelects()
    {
        auto item = itemFor(QStringLiteral("select these words"));
        const QPointF from = item->positionRect(7).topLeft() + QPointF(0, 4);
        const QPointF to = item->positionRect(12).topLeft() + QPointF(0, 4);
        QMouseEvent press(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, {});
        QMouseEvent release(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, {}, {});
        QCoreApplication::sendEvent(item.get(), &press);
        QCoreApplication::sendEvent(item.get(), &move);
        QCoreApplication::sendEvent(item.get(), &release);
        QCOMPARE(item->selectedText(), QStringLiteral("these"));
        QCoreApplication::sendEvent(item.get(), &press);
        QCOMPARE(item->selectedText(), QString());
    }

    // The room of a user reference is where the layout put it: on the second line when the
    // text wraps before it.
    void userReferencesFollowTheLayout()
    {
        auto item = itemFor("first words then @" + kUser, 2000);
        QVariantList places = item->userRefPlaces();
        QCOMPARE(places.size(), 1);
        QCOMPARE(places.first().toMap().value("y").toDouble(), 0.0);
        QVERIFY(places.first().toMap().value("x").toDouble() > 40);
        item->setAvailableWidth(item->positionRect(12).x());
        places = item->userRefPlaces();
        QVERIFY(places.first().toMap().value("y").toDouble() > 0);
    }

    // The text is drawn as glyph nodes, the boxes of its runs and its decorations as
    // rectangles in their colours; nothing is painted into a picture of the item's own.
    void drawsIntoTheSceneGraph_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<quint32>>("rects");
        QTest::addColumn<int>("glyphNodes");  // one per font and colour met in the text
        QTest::newRow("plain words") << "plain words" << QList<quint32>{} << 1;
        QTest::newRow("paragraphs") << "one\ntwo\n\nthree" << QList<quint32>{} << 1;
        QTest::newRow("styles of one colour") << "a **b** c **d** e _f_" << QList<quint32>{} << 3;
        QTest::newRow("code span") << "run `x` now" << QList<quint32>{0xFF1E1F22} << 2;
        QTest::newRow("hidden spoiler") << "a ||secret|| b" << QList<quint32>{0xFF2D2F37} << 1;
        QTest::newRow("underlined link") << "go www.a.test now" << QList<quint32>{0xFF7C4DFF} << 2;
        QTest::newRow("a blank between links") << "www.a.test www.b.test" << QList<quint32>{0xFF7C4DFF} << 1;
        QTest::newRow("struck text") << "~~gone~~ here" << QList<quint32>{0xFFDCDDDE} << 2;
        QTest::newRow("chip") << "@everyone now" << QList<quint32>{0x4D7C4DFF} << 2;
    }
    void drawsIntoTheSceneGraph()
    {
        QFETCH(QString, text);
        QFETCH(QList<quint32>, rects);
        QFETCH(int, glyphNodes);
        Stage stage;
        MessageTextItem* item = stage.add(text);
        stage.frame();
        const Drawn drawn = drawnBy(item);
        QCOMPARE(drawn.glyphNodes, glyphNodes);
        QCOMPARE(drawn.rectColors(), rects);
        QVERIFY(drawn.images.isEmpty());
    }

    // The selection is a box in the selection colour over the selected characters, their text
    // white on it; a hidden spoiler stays a blank box, selected or not.
    void selectionAndSpoilersShowWhatTheyShould()
    {
        Stage stage;
        MessageTextItem* item = stage.add(QStringLiteral("plain words ||secret|| end"));
        const int spoilerAt = int(item->layoutText().indexOf(QStringLiteral("secret")));
        const QRectF words = boxOf(*item, 0, 5);
        const QRectF spoiler = boxOf(*item, spoilerAt, spoilerAt + 6);
        QImage frame = stage.frame();
        QVERIFY(brightestIn(frame, words) > 0xB0);                              // the text shows
        QVERIFY(brightestIn(frame, spoiler) < 0x50);                            // the cover alone
        QCOMPARE(brightestIn(frame, words.translated(0, words.height() + 2)), 0);  // nothing under it

        item->select(0, spoilerAt + 6);
        frame = stage.frame();
        const Drawn drawn = drawnBy(item);
        const auto selection = std::find_if(drawn.rects.begin(), drawn.rects.end(),
                                            [](QSGRectangleNode* r) { return r->color().rgba() == 0xFF7C4DFF; });
        QVERIFY(selection != drawn.rects.end());
        QVERIFY(qAbs((*selection)->rect().left() - words.left()) < 1);
        QVERIFY(brightestIn(frame, words) > 0xF0);                              // white on the selection
        QCOMPARE(pixelsOtherThan(frame, spoiler.adjusted(1, 1, -1, -1), 0xFF7C4DFF), 0);  // still unreadable

        item->clearSelection();
        QVERIFY(brightestIn(stage.frame(), words) < 0xF0);
    }

    // Inline emoji are images in the room the layout keeps for them, once their picture is there,
    // and every text showing the same emoji shares one texture.
    void emojiShareOneTexture()
    {
        Stage stage;
        MessageTextItem* first = stage.add(QStringLiteral("hi :smile:"));
        MessageTextItem* second = stage.add(QStringLiteral(":smile: there"), 60);
        QTRY_VERIFY_WITH_TIMEOUT((stage.frame(), drawnBy(first).images.size() == 1 && drawnBy(second).images.size() == 1),
                                 5000);
        QSGImageNode* a = drawnBy(first).images.first();
        QSGImageNode* b = drawnBy(second).images.first();
        QCOMPARE(a->texture(), b->texture());
        const QRectF room = boxOf(*first, 3, 4).translated(-first->x(), -first->y());
        QVERIFY(a->rect().left() >= room.left() - 1 && a->rect().right() <= room.right() + 1);
        QVERIFY(a->rect().top() >= room.top() - 1 && a->rect().bottom() <= room.bottom() + 1);
    }

    // A picture that cannot be had shows what it stands for (":name:") in its room, in grey.
    void aFailedPictureShowsItsName()
    {
        Stage stage;
        MessageRenderContext c = context();
        c.csBaseUrl = QStringLiteral("http://127.0.0.1:1/");  // refused at once
        MessageTextItem* item = stage.add("<:corvid:0a1b2c3d-0000-4000-8000-0000000000e1>", 0, c);
        QCOMPARE(item->layoutText(), QStringLiteral("\uFFFC"));
        stage.frame();
        QCOMPARE(drawnBy(item).glyphNodes, 0);  // nothing while it loads
        QTRY_VERIFY_WITH_TIMEOUT((stage.frame(), drawnBy(item).glyphNodes > 0), 5000);
        QVERIFY(drawnBy(item).images.isEmpty());
        const QImage frame = stage.frame();
        const QRectF room = boxOf(*item, 0, 1);
        QVERIFY(brightestIn(frame, room) > 0x50);
        QVERIFY(brightestIn(frame, room) <= 0x7D);  // the grey of the label, no brighter
    }

    // A frame for something else leaves the text's nodes as they are.
    void keepsItsNodesBetweenChanges()
    {
        Stage stage;
        MessageTextItem* item = stage.add(QStringLiteral("stays as it is"));
        MessageTextItem* other = stage.add(QStringLiteral("changes"), 60);
        stage.frame();
        const QList<QSGNode*> before = drawnBy(item).all;
        other->select(0, 3);
        stage.frame();
        QCOMPARE(drawnBy(item).all, before);
        QVERIFY(!before.isEmpty());
    }

    // The pictures of inline emoji are drawn away from the caller's thread; their answer must
    // still reach a caller that connects after the request returned (as every caller does).
    void rarityPicturesReachALateListener_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("plain emoji") << QStringLiteral("0/g/%F0%9F%94%A5");
        QTest::newRow("framed emoji") << QStringLiteral("3/e/%F0%9F%94%A5");
        QTest::newRow("room") << QStringLiteral("2/space");
        QTest::newRow("refused address") << QStringLiteral("1/i/file%3A%2F%2F%2Fetc%2Fpasswd");
    }
    void rarityPicturesReachALateListener()
    {
        QFETCH(QString, id);
        RarityImageProvider provider;
        std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, QSize(32, 32)));
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));  // drawn before anyone listens
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        QVERIFY(finished.wait(5000));
        std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        QVERIFY(factory);
        QCOMPARE(factory->image().size(), QSize(32, 32));
    }
};

QTEST_MAIN(MessageTextItemTest)
#include "MessageTextItemTest.moc"
