// What a list writes of its unread counts into the conversation engine: only what changed since
// its last write, and the engine's own clears taken in before the next one.
#include "features/common/UnreadCountMirror.h"

#include <QtTest>

using namespace ch;

namespace {

// "a:2 b:0" -> {a: 2, b: 0}
QHash<QString, int> counts(const QString& text)
{
    QHash<QString, int> out;
    for (const QString& pair : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(QLatin1Char(':'));
        out.insert(parts[0], parts[1].toInt());
    }
    return out;
}

// A stand-in engine: the counts it holds and the writes it heard, in order.
struct Engine {
    QHash<QString, int> counts;
    QStringList writes;

    void write(UnreadCountMirror& mirror, const QHash<QString, int>& list)
    {
        mirror.write(
            list,
            [this](const QString& id, int count) {
                counts.insert(id, count);
                writes << QStringLiteral("set %1 %2").arg(id).arg(count);
            },
            [this](const QString& id) {
                counts.remove(id);
                writes << QStringLiteral("drop %1").arg(id);
            });
    }
};

} // namespace

class UnreadCountMirrorTest : public QObject {
    Q_OBJECT

private slots:
    // The engine clears `clearedInEngine` between the two writes, before the list hears of it.
    void writesOnlyWhatChanged_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("clearedInEngine");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QString>("engine");
        QTest::newRow("nothing changed") << "a:1" << "" << "a:1" << QStringList() << "a:1";
        QTest::newRow("a count the engine cleared stays cleared while another changes")
            << "a:2 b:1" << "a" << "a:2 b:3" << QStringList{"set b 3"} << "a:0 b:3";
        QTest::newRow("a gone id is dropped") << "a:2 b:1" << "" << "b:1" << QStringList{"drop a"} << "b:1";
        QTest::newRow("a new id is written, at 0 too") << "a:1" << "" << "a:1 c:0" << QStringList{"set c 0"} << "a:1 c:0";
        QTest::newRow("a changed count is written") << "a:1" << "" << "a:4" << QStringList{"set a 4"} << "a:4";
    }

    void writesOnlyWhatChanged()
    {
        QFETCH(QString, first);
        QFETCH(QString, clearedInEngine);
        QFETCH(QString, next);
        QFETCH(QStringList, writes);
        QFETCH(QString, engine);
        UnreadCountMirror mirror;
        Engine e;
        e.write(mirror, counts(first));
        if (!clearedInEngine.isEmpty())
            e.counts.insert(clearedInEngine, 0);
        e.writes.clear();
        e.write(mirror, counts(next));
        QCOMPARE(e.writes, writes);
        QCOMPARE(e.counts, counts(engine));
    }

    // After the clears are taken in, the list writes its counts again: what the mirror forgot is
    // written anew.
    void takesInTheEnginesClears_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("engine");  // as it holds them now
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("a removed count loses what was written of it")
            << "a:2 b:1" << "b:1" << "a:3 b:1" << "a:1 b:1" << true << QStringList{"set a 1"};
        QTest::newRow("a count set to 0 counts as cleared") << "a:2" << "a:0" << "a:3" << "a:1" << true << QStringList{"set a 1"};
        QTest::newRow("cleared down to nothing, it is dropped") << "a:2" << "" << "a:2" << "" << true << QStringList();
        QTest::newRow("a count written as 0 was not cleared") << "a:0" << "" << "a:0" << "a:0" << false << QStringList();
        QTest::newRow("a count the engine holds is kept") << "a:2" << "a:2" << "a:5" << "a:5" << false << QStringList{"set a 5"};
        QTest::newRow("a clear of an id the list has dropped") << "a:2" << "" << "" << "" << false << QStringList();
    }

    void takesInTheEnginesClears()
    {
        QFETCH(QString, written);
        QFETCH(QString, engine);
        QFETCH(QString, list);
        QFETCH(QString, taken);
        QFETCH(bool, changed);
        QFETCH(QStringList, writes);
        UnreadCountMirror mirror;
        mirror.assumeWritten(counts(written));
        Engine e;
        e.counts = counts(engine);
        QHash<QString, int> mine = counts(list);
        QCOMPARE(mirror.takeClears(e.counts, mine), changed);
        QCOMPARE(mine, counts(taken));
        e.write(mirror, mine);
        QCOMPARE(e.writes, writes);
    }
};

QTEST_GUILESS_MAIN(UnreadCountMirrorTest)
#include "UnreadCountMirrorTest.moc"
