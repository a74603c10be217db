/*
 * Feeds lists of keyed rows to the model through apply() and checks both the resulting rows and
 * the signals sent on the way. Two helpers turn a string of keys into rows and the model's rows
 * back into such a string, so a case in the table is just a before and an after.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "core/state/KeyedListModel.h"

using namespace ch;

namespace {

// With the suffix "!", "a b" gives row a with value "a!" and row b with value "b!". An empty
// string gives no rows, since empty parts are skipped.
QList<KeyedRow> rowsOf(const QString& keys, const QString& valueSuffix = {})
{
    QList<KeyedRow> rows;
    for (const QString& k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rows.append(KeyedRow{k, {k + valueSuffix}});
    return rows;
}

QString keysOf(const KeyedListModel& model)
{
    QStringList keys;
    for (const KeyedRow& r : model.rows())
        keys.append(r.key);
    return keys.join(QLatin1Char(' '));
}

} // namespace

// The adapter under Qt's model tester: every change arrives as row inserts, moves, removals and
// dataChanged, never a reset, and the result is exactly the list given.
class KeyedListModelTest : public QObject {
    Q_OBJECT

private slots:
    void appliesWithoutReset_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The fewest moves that give the order: the rows out of order, not those they pass.
        QTest::addColumn<int>("moves");
        QTest::newRow("fill") << "" << "a b c" << 0;
        QTest::newRow("empty") << "a b c" << "" << 0;
        QTest::newRow("insert middle") << "a c" << "a b c" << 0;
        QTest::newRow("remove runs") << "a b c d e f" << "a d f" << 0;
        QTest::newRow("move up") << "a b c d" << "d a b c" << 1;
        QTest::newRow("move down") << "a b c d" << "b c d a" << 1;
        QTest::newRow("move down far") << "a b c d e f g h" << "a c d e f g b h" << 1;
        QTest::newRow("swap") << "a b c d" << "a c b d" << 1;
        // No two rows keep their relative order, so one can stay and the other 5 - 1 = 4 move.
        QTest::newRow("reverse") << "a b c d e" << "e d c b a" << 4;
        // b and d go, x and f are new. Of the kept a c e only one row has to move to give c a e.
        QTest::newRow("mixed") << "a b c d e" << "x c a f e" << 1;
        QTest::newRow("moves around inserts") << "a b c" << "c x a y b" << 1;
        // The second b is dropped, so the result is "b a": one insert before a and no move.
        QTest::newRow("repeated key keeps first") << "a" << "b a b" << 0;
    }

    void appliesWithoutReset()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, moves);
        KeyedListModel model({"value"});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.apply(rowsOf(before));
        // The spies are attached after the first fill, so they count only the signals of the
        // second apply().
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        // The suffix changes the value of every kept row, so a row that moved must also show its
        // new value.
        model.apply(rowsOf(after, QStringLiteral("!")));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(int(moved.count()), moves);
        QStringList unique;
        for (const QString& k : after.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!unique.contains(k))
                unique.append(k);
        QCOMPARE(keysOf(model), unique.join(QLatin1Char(' ')));
        for (int i = 0; i < model.rowCount(); ++i)
            QCOMPARE(model.data(model.index(i), Qt::UserRole).toString(), model.rows()[i].key + QStringLiteral("!"));
    }

    void aChangedValueRepaintsOnlyItsRow()
    {
        KeyedListModel model({"name", "unread"});
        QList<KeyedRow> rows;
        for (int i = 0; i < 50; ++i)
            rows.append(KeyedRow{QString::number(i), {QStringLiteral("c%1").arg(i), 0}});
        model.apply(rows);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        rows[17].values[1] = 4;
        model.apply(rows);
        QCOMPARE(changed.count(), 1);
        // Top-left and bottom-right are both row 17, so the signal covers that single row; the
        // third argument names only the role of "unread".
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 17);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 17);
        QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{Qt::UserRole + 1});
        QCOMPARE(inserted.count(), 0);
        // The same rows again change nothing.
        model.apply(rows);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.get(17, QStringLiteral("unread")).toInt(), 4);
        // Rows run from 0 to 49, so 50 is one past the end and gives an invalid QVariant.
        QVERIFY(!model.get(50, QStringLiteral("unread")).isValid());
    }
};

QTEST_GUILESS_MAIN(KeyedListModelTest)
#include "KeyedListModelTest.moc"
