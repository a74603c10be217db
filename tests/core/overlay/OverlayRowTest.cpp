// The overlay's row view, offscreen: the overflow pill, the order of a bottom-up column, the
// natural size of an empty row and the clip box's size and place.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "QmlModules.h"

namespace {

// Ids run u0, u1 and so on, and names repeat after seven, with an empty one at index 5. The modulo
// picks who speaks: the default 1 makes everyone a speaker, while 2 gives u0 and u2 "speaking" and
// u1 and u3 "silent". speakingEvery must not be 0, since it is a divisor.
QVariantList entries(int n, int speakingEvery = 1)
{
    static const QStringList names{"Ava", "Ben", "Cleo", "Deniz", "Erik", "", "Gus"};
    QVariantList list;
    for (int i = 0; i < n; ++i)
        list << QVariantMap{{"userId", QString("u%1").arg(i)}, {"name", names[i % names.size()]}, {"avatarUrl", QString()},
                            {"state", i % speakingEvery == 0 ? "speaking" : "silent"}};
    return list;
}

// The sizes are QVariants so that a row can pass QVariant(), an invalid value, for a size the cue
// does not give. The path becomes part of the box's object name, which clipBox() looks up.
QVariantMap cue(const QString& userId, QVariant width, QVariant height, QVariant displayWidth)
{
    return {{"userId", userId}, {"path", "/nonexistent/clip.mp4"}, {"durationMs", 7000},
            {"width", width}, {"height", height}, {"displayWidth", displayWidth}};
}

} // namespace

// Qt Test runs each data row between its own init() and cleanup(), so a lookup by object name
// cannot meet items left by an earlier row. The tests build a row with row(), then find its parts
// with named() and compare their geometry or properties.
class OverlayRowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyRowHasNoSize();
    void pillForHiddenEntries_data();
    void pillForHiddenEntries();
    void bottomUpPutsTheFirstEntryLowest();
    void clipBox_data();
    void clipBox();

private:
    QQuickItem* row(const QVariantMap& properties);
    // Searched through the visual tree, where delegates and loaded items hang.
    static QQuickItem* find(QQuickItem* under, const QString& name)
    {
        // Depth first, parent before its children, and the first match wins. The starting item
        // itself is not tested, and nullptr means the name is nowhere below it.
        for (QQuickItem* child : under->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = find(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem* named(const QString& name) { return find(window_->contentItem(), name); }
    QVariantMap rowProperties(QVariantList list, QString style = "avatarOnly", int maxVisible = 8)
    {
        return {{"entries", list}, {"style", style}, {"maxVisible", maxVisible}};
    }

    // Declared before the window so that it is destroyed after it: the QML items hang under the
    // window and still need their engine while they go.
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
};

void OverlayRowTest::init()
{
    engine_ = std::make_unique<QQmlEngine>();
    engine_->addImportPath("qrc:/");
    window_ = std::make_unique<QQuickWindow>();
    window_->resize(1200, 800);
    window_->show();
}

void OverlayRowTest::cleanup()
{
    // The window goes first and takes the row with it; the engine must outlive both.
    window_.reset();
    engine_.reset();
}

QQuickItem* OverlayRowTest::row(const QVariantMap& properties)
{
    QQmlComponent component(engine_.get(), QUrl("qrc:/CorvidHall/Overlay/GameOverlayRow.qml"));
    // Initial properties are set during creation, before bindings first settle, so the row never
    // shows a state without its entries. A load error or a root that is not an item gives nullptr,
    // which callers check with QVERIFY.
    auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
    if (!item) {
        qWarning() << component.errors();
        return nullptr;
    }
    // The two parents do different jobs: the parent item puts the row in the scene, the QObject
    // parent owns it and deletes it with the window.
    item->setParentItem(window_->contentItem());
    item->setParent(window_->contentItem());
    QTest::qWait(50); // laid out and measured
    return item;
}

void OverlayRowTest::emptyRowHasNoSize()
{
    QQuickItem* r = row(rowProperties({}));
    QVERIFY(r);
    // QCOMPARE on doubles is fuzzy, but against 0.0 it accepts nothing except zero.
    QCOMPARE(r->implicitWidth(), 0.0);
    QCOMPARE(r->implicitHeight(), 0.0);
}

void OverlayRowTest::pillForHiddenEntries_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("maxVisible");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("pill"); // "" for none

    // The pill counts what does not fit: 5 - 3 gives "+2" and 7 - 3 gives "+4". With room to spare
    // or an exact fit there is no pill.
    QTest::newRow("five of three") << 5 << 3 << "avatarOnly" << "+2";
    QTest::newRow("five of twelve") << 5 << 12 << "avatarOnly" << "";
    QTest::newRow("names, seven of three") << 7 << 3 << "nameOnly" << "+4";
    QTest::newRow("avatars and names, exactly three") << 3 << 3 << "avatarAndName" << "";
}

void OverlayRowTest::pillForHiddenEntries()
{
    QFETCH(int, count);
    QFETCH(int, maxVisible);
    QFETCH(QString, style);
    QFETCH(QString, pill);
    QVERIFY(row(rowProperties(entries(count), style, maxVisible)));
    QQuickItem* p = named("overlay_overflow_pill");
    // Without hidden entries the pill must not exist at all; an invisible item would still be
    // found here.
    QCOMPARE(p != nullptr, !pill.isEmpty());
    if (p) {
        // The label is expected as the pill's first child item, so a new child placed before it
        // breaks this lookup.
        QQuickItem* text = p->childItems().value(0);
        QCOMPARE(text->property("text").toString(), pill);
    }
    // Only the visible entries are drawn.
    const QString shownPrefix = style == "nameOnly" ? "overlay_name_chip_u" : "overlay_avatar_u";
    int shown = 0;
    // All ids are tried, hidden ones too, so an entry drawn beyond the limit raises the count and
    // fails the comparison. For 5 of 3, u0 to u2 are found and u3 and u4 are not.
    for (int i = 0; i < count; ++i)
        shown += named(shownPrefix + QString::number(i)) != nullptr;
    QCOMPARE(shown, std::min(count, maxVisible));
}

void OverlayRowTest::bottomUpPutsTheFirstEntryLowest()
{
    // u0 and u2 speak, u1 is silent, and u3 exceeds the limit of 3, which brings up the pill.
    QVariantMap props = rowProperties(entries(4, 2), "nameOnly", 3);
    props.insert("bottomUp", true);
    QQuickItem* r = row(props);
    QVERIFY(r);
    // Positions are mapped into the row because the items sit at different depths. y grows
    // downwards, so the lowest item has the largest value.
    auto y = [&](const QString& name) { return named(name)->mapToItem(r, QPointF(0, 0)).y(); };
    QVERIFY(y("overlay_name_chip_u0") > y("overlay_name_chip_u1"));
    QVERIFY(y("overlay_name_chip_u1") > y("overlay_name_chip_u2"));
    QVERIFY(y("overlay_name_chip_u2") > y("overlay_overflow_pill"));
    // Dimmed unless speaking; the dot is green only for a speaker.
    QCOMPARE(named("overlay_name_chip_u1")->parentItem()->parentItem()->opacity(), 0.4);
    QCOMPARE(named("overlay_dot_u0")->property("color").value<QColor>(), QColor("#00E676"));
    QVERIFY(named("overlay_dot_u1")->property("color").value<QColor>() != QColor("#00E676"));
}

void OverlayRowTest::clipBox_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<QVariant>("height");
    QTest::addColumn<QVariant>("displayWidth");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("centred"); // over the user's entry, else at the left edge

    // Without a display width the box is 260 wide, and 16:9 makes it 146.25 high.
    QTest::newRow("no entries, default width") << 0 << "u0" << QVariant() << QVariant() << QVariant() << QSizeF(260, 260 / (16.0 / 9)) << false;
    // 1000 is cut to 720, and the height follows the cut width: 720 * 9 / 16 = 405. The box starts
    // at the left edge although u0 is drawn.
    QTest::newRow("too wide") << 1 << "u0" << QVariant() << QVariant() << QVariant(1000) << QSizeF(720, 405) << false;
    QTest::newRow("1920x1080 at 320") << 8 << "u7" << QVariant(1920) << QVariant(1080) << QVariant(320) << QSizeF(320, 180) << true;
    QTest::newRow("height 0 is 16:9") << 8 << "u6" << QVariant(640) << QVariant(0) << QVariant(160) << QSizeF(160, 90) << true;
    // With 5 entries clipBox() shows 3, so u4 has no avatar to centre on and the box falls back to
    // the left edge.
    QTest::newRow("speaker behind the pill") << 5 << "u4" << QVariant() << QVariant() << QVariant(100) << QSizeF(100, 56.25) << false;
}

void OverlayRowTest::clipBox()
{
    QFETCH(int, count);
    QFETCH(QString, user);
    QFETCH(QVariant, width);
    QFETCH(QVariant, height);
    QFETCH(QVariant, displayWidth);
    QFETCH(QSizeF, size);
    QFETCH(bool, centred);
    // Up to 5 entries get a limit of 3, more get 8. The rows with 8 entries therefore draw u6 and
    // u7, which the centred cases need.
    QVariantMap props = rowProperties(entries(count), "avatarOnly", 3 + (count > 5 ? 5 : 0));
    props.insert("videoCue", cue(user, width, height, displayWidth));
    QQuickItem* r = row(props);
    QVERIFY(r);
    QQuickItem* box = named("overlay_video_" + user + "_/nonexistent/clip.mp4");
    QVERIFY(box);
    QCOMPARE(QSizeF(box->width(), box->height()), size);
    if (!centred) {
        QCOMPARE(box->x(), 0.0);
        return;
    }
    QQuickItem* entry = named("overlay_avatar_" + user);
    QVERIFY(entry);
    const double entryCentre = entry->mapToItem(r, QPointF(entry->width() / 2, 0)).x();
    // Retried because the position may settle after the first layout. A box 320 wide starts 160
    // left of the avatar's centre, but not left of 0.
    QTRY_COMPARE(box->x(), std::max(0.0, entryCentre - size.width() / 2));
    // The clip sits above the entries.
    QVERIFY(box->mapToItem(r, QPointF(0, box->height())).y() <= entry->mapToItem(r, QPointF(0, 0)).y());
}

QTEST_MAIN(OverlayRowTest)
#include "OverlayRowTest.moc"
