// The server rail's layout: its stored form, reconciliation with the server list and the edits
// of drag and drop and the folder menu.
#include "features/servers/ServerLayout.h"
#include "features/servers/ServerOrder.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {

// "a" for a server, "F(a,b)" for folder F with its members.
QString shape(const ServerLayout& layout)
{
    QStringList parts;
    for (const LayoutItem& item : layout) {
        if (const auto* s = std::get_if<ServerItem>(&item))
            parts << s->id;
        else
            parts << std::get<FolderItem>(item).id + "(" + std::get<FolderItem>(item).children.join(",") + ")";
    }
    return parts.join(" ");
}

FolderItem folder(const QString& id, QStringList children)
{
    return FolderItem{id, QStringLiteral("Birds"), QStringLiteral("#5865F2"), true, std::move(children)};
}

QJsonArray json(const char* text)
{
    return QJsonDocument::fromJson(text).array();
}

} // namespace

class ServerLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void readsAndWritesItems()
    {
        const ServerLayout read = decodeLayout(json(R"([
            {"type":"server","id":"a"},
            {"type":"other","id":"b"},
            {"type":"folder","id":"F","children":["c","d"]},
            {"type":"folder","id":"G","name":"Odd","color":"red","collapsed":null,"children":null},
            {"type":"folder","id":7},
            "not an object",
            {"type":"folder","id":"H","children":["e",3]}
        ])"));
        // The unreadable items are skipped; a colour that is not #RRGGBB reads as none.
        QCOMPARE(shape(read), QStringLiteral("a b F(c,d) G()"));
        const auto& f = std::get<FolderItem>(read[2]);
        QCOMPARE(f.name, QString());
        QCOMPARE(f.color, std::nullopt);
        QVERIFY(!f.collapsed);
        QCOMPARE(std::get<FolderItem>(read[3]).color, std::nullopt);

        QCOMPARE(layoutItemToJson(ServerItem{"a"}), (QJsonObject{{"type", "server"}, {"id", "a"}}));
        const QJsonObject written = layoutItemToJson(FolderItem{"F", "", std::nullopt, false, {"c", "d"}});
        QVERIFY(written.contains("color") && written.value("color").isNull());
        QCOMPARE(decodeLayout(encodeLayout(read)), read);
    }

    void serverOrder()
    {
        QCOMPARE(applyServerOrder({"a", "b", "c", "d"}, {"c", "x", "a"}), (QStringList{"c", "a", "b", "d"}));
        QCOMPARE(applyServerOrder({"a", "b"}, {}), (QStringList{"a", "b"}));
    }

    void reconcile_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing stored, no order") << QStringList{} << "[]" << QStringList{"a", "b"} << "a b";
        QTest::newRow("nothing stored, by the order list") << QStringList{"b", "zz"} << "[]" << QStringList{"a", "b", "c"} << "b a c";
        QTest::newRow("a left server goes, the folder gives way")
            << QStringList{} << R"([{"type":"folder","id":"F","children":["a","gone"]},{"id":"b"}])" << QStringList{"a", "b"} << "a b";
        QTest::newRow("an emptied folder goes")
            << QStringList{} << R"([{"id":"a"},{"type":"folder","id":"F","children":["x","y"]}])" << QStringList{"a"} << "a";
        QTest::newRow("new servers at the end in list order")
            << QStringList{} << R"([{"id":"b"}])" << QStringList{"c", "a", "b"} << "b c a";
        QTest::newRow("a repeat stays where it first occurs")
            << QStringList{} << R"([{"id":"a"},{"type":"folder","id":"F","children":["a","b","c"]}])" << QStringList{"a", "b", "c"}
            << "a F(b,c)";
    }
    void reconcile()
    {
        QFETCH(QStringList, order);
        QFETCH(QString, stored);
        QFETCH(QStringList, current);
        QFETCH(QString, expected);
        QCOMPARE(shape(reconcileLayout(order, std::nullopt, current, decodeLayout(json(stored.toUtf8())))), expected);
    }

    void reconcileKeepsTheLocalLayoutOnlyWhileItHoldsTheServers()
    {
        const ServerLayout local{ServerItem{"b"}, folder("F", {"a", "c"})};
        QCOMPARE(reconcileLayout({}, local, {"a", "b", "c"}, {}), local);
        // One server more: the local layout is set aside for the stored one.
        QCOMPARE(shape(reconcileLayout({}, local, {"a", "b", "c", "d"}, {ServerItem{"d"}})), QStringLiteral("d a b c"));
    }

    void edits_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("expected");
        // Start: a F(b,c) d e
        QTest::newRow("move a to gap 3") << 0 << "F(b,c) d a e";
        QTest::newRow("move a to gap 1 keeps the order") << 1 << "a F(b,c) d e";
        QTest::newRow("move the folder to gap 0") << 2 << "F(b,c) a d e";
        QTest::newRow("merge e onto d") << 3 << "a F(b,c) N(d,e)";
        QTest::newRow("merge onto itself") << 4 << "a F(b,c) d e";
        QTest::newRow("extract b") << 5 << "a c b d e";
        QTest::newRow("extract b to gap 0") << 6 << "b a c d e";
        QTest::newRow("add d to the folder") << 7 << "a F(b,c,d) e";
        QTest::newRow("add a member again swaps") << 8 << "a F(c,b) d e";
        QTest::newRow("add e at member 0") << 9 << "a F(e,b,c) d";
        QTest::newRow("reorder member 0 to gap 2") << 10 << "a F(c,b) d e";
        QTest::newRow("merge a folder member elsewhere") << 11 << "a c N(d,b) e";
    }
    void edits()
    {
        QFETCH(int, op);
        QFETCH(QString, expected);
        const ServerLayout start{ServerItem{"a"}, folder("F", {"b", "c"}), ServerItem{"d"}, ServerItem{"e"}};
        ServerLayout out;
        switch (op) {
        case 0: out = moveTopLevelToGap(start, 3, QStringLiteral("a")); break;
        case 1: out = moveTopLevelToGap(start, 1, QStringLiteral("a")); break;
        case 2: out = moveTopLevelToGap(start, 0, std::nullopt, QStringLiteral("F")); break;
        case 3: out = mergeIntoFolder(start, "e", "d", "Nest", "N"); break;
        case 4: out = mergeIntoFolder(start, "d", "d", "Nest", "N"); break;
        case 5: out = extractFromFolder(start, "b", "F"); break;
        case 6: out = extractFromFolderToGap(start, "b", "F", 0); break;
        case 7: out = addToFolder(start, "d", "F"); break;
        case 8: out = addToFolder(start, "b", "F"); break;
        case 9: out = addToFolderAt(start, "e", "F", 0); break;
        case 10: out = reorderWithinFolder(start, "F", 0, 2); break;
        case 11: out = mergeIntoFolder(start, "b", "d", "Nest", "N"); break;
        }
        QCOMPARE(shape(out), expected);
    }

    void folderFields()
    {
        const ServerLayout start{folder("F", {"a", "b"})};
        QCOMPARE(std::get<FolderItem>(renameFolder(start, "F", "Crows")[0]).name, QStringLiteral("Crows"));
        QCOMPARE(std::get<FolderItem>(setFolderColor(start, "F", std::nullopt)[0]).color, std::nullopt);
        QVERIFY(!std::get<FolderItem>(setCollapsed(start, "F", false)[0]).collapsed);
        QCOMPARE(renameFolder(start, "nope", "x"), start);
        const FolderItem merged = std::get<FolderItem>(mergeIntoFolder({ServerItem{"a"}, ServerItem{"b"}}, "b", "a", "N", "id")[0]);
        QCOMPARE(merged.color, std::nullopt);
        QVERIFY(!merged.collapsed);
        QVERIFY(newFolderId() != newFolderId());
    }
};

QTEST_GUILESS_MAIN(ServerLayoutTest)
#include "ServerLayoutTest.moc"
