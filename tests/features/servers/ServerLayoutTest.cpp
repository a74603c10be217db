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
    // Only ids and their places are put into the text. A folder's name, colour and collapsed state
    // do not show, so tests of those read the fields themselves.
    QStringList parts;
    for (const LayoutItem& item : layout) {
        // An item that is not a server is taken to be a folder; std::get would throw if the
        // variant ever held a third kind.
        if (const auto* s = std::get_if<ServerItem>(&item))
            parts << s->id;
        else
            parts << std::get<FolderItem>(item).id + "(" + std::get<FolderItem>(item).children.join(",") + ")";
    }
    return parts.join(" ");
}

// Name, colour and the collapsed state are fixed, and the folder starts collapsed. A test that
// opens it thus sees a real change.
FolderItem folder(const QString& id, QStringList children)
{
    return FolderItem{id, QStringLiteral("Birds"), QStringLiteral("#5865F2"), true, std::move(children)};
}

// Text that does not parse gives an empty array, not an error, so a typo in a row's JSON behaves
// like "[]".
QJsonArray json(const char* text)
{
    return QJsonDocument::fromJson(text).array();
}

} // namespace

// The layout functions under test take a layout and return a new one, so each test can compare the
// result with its unchanged start. Most checks compare the short text of shape(); whole layouts
// are compared where names, colours or the collapsed state matter too.
class ServerLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void readsAndWritesItems()
    {
        // An unknown type with a text id is read as a server, which gives b. Null children give
        // the empty folder G(). A folder whose id is a number is dropped, and so is H: one child
        // that is not text costs the whole folder, not just that child.
        const ServerLayout read = decodeLayout(json(R"([
            {"type":"server","id":"a"},
            {"type":"other","id":"b"},
            {"type":"folder","id":"F","children":["c","d"]},
            {"type":"folder","id":"G","name":"Odd","color":"red","collapsed":null,"children":null},
            {"type":"folder","id":7},
            "not an object",
            {"type":"folder","id":"H","children":["e",3]}
        ])"));
        // The unreadable items are skipped; a colour text is kept as stored, also one that is not
        // #RRGGBB, so that saving never erases it for every device.
        QCOMPARE(shape(read), QStringLiteral("a b F(c,d) G()"));
        // Index 2 is F, after the servers a and b. Its JSON has no name, colour or collapsed key,
        // so these are the values used for missing keys.
        const auto& f = std::get<FolderItem>(read[2]);
        QCOMPARE(f.name, QString());
        QCOMPARE(f.color, std::nullopt);
        QVERIFY(!f.collapsed);
        QCOMPARE(std::get<FolderItem>(read[3]).color, std::optional<QString>("red"));
        // Writing and reading again loses nothing, the colour "red" and the empty folder G
        // included. Removing small folders is left to reconcileLayout.
        QCOMPARE(decodeLayout(encodeLayout(read)), read);
    }

    void writesKeysInTheirOrder()
    {
        // The dumped text is compared because the order of keys is the point here. QJsonObject
        // sorts its keys, so comparing such objects would not show it.
        QCOMPARE(layoutItemToJson(ServerItem{"a"}).dump(), std::string(R"({"type":"server","id":"a"})"));
        // A folder without a name or colour still writes both keys, as an empty text and as null.
        QCOMPARE(layoutItemToJson(FolderItem{"F", "", std::nullopt, false, {"c", "d"}}).dump(),
                 std::string(R"({"type":"folder","id":"F","name":"","color":null,"collapsed":false,"children":["c","d"]})"));
        QCOMPARE(writeLayout({ServerItem{"a"}, FolderItem{"F", "Nest", QStringLiteral("teal"), true, {"b", "c"}}}).dump(),
                 std::string(R"([{"type":"server","id":"a"},)"
                             R"({"type":"folder","id":"F","name":"Nest","color":"teal","collapsed":true,"children":["b","c"]}])"));
    }

    void serverOrder()
    {
        // First come the ids of the order list that are real servers, c and a; x is skipped. The
        // servers it does not mention, b and d, follow in the order they had.
        QCOMPARE(applyServerOrder({"a", "b", "c", "d"}, {"c", "x", "a"}), (QStringList{"c", "a", "b", "d"}));
        QCOMPARE(applyServerOrder({"a", "b"}, {}), (QStringList{"a", "b"}));
        // A repeated id is taken once, at its first place.
        QCOMPARE(applyServerOrder({"a", "b", "c"}, {"b", "a", "b"}), (QStringList{"b", "a", "c"}));
    }

    // The rows give the order list, the stored layout and the servers the account has now. Stored
    // items without a type are read as servers, which keeps the rows short.
    void reconcile_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing stored, no order") << QStringList{} << "[]" << QStringList{"a", "b"} << "a b";
        QTest::newRow("nothing stored, by the order list") << QStringList{"b", "zz"} << "[]" << QStringList{"a", "b", "c"} << "b a c";
        // Without "gone" the folder has one member left, so that member takes the folder's place:
        // F(a,gone) b becomes a b.
        QTest::newRow("a left server goes, the folder gives way")
            << QStringList{} << R"([{"type":"folder","id":"F","children":["a","gone"]},{"id":"b"}])" << QStringList{"a", "b"} << "a b";
        QTest::newRow("an emptied folder goes")
            << QStringList{} << R"([{"id":"a"},{"type":"folder","id":"F","children":["x","y"]}])" << QStringList{"a"} << "a";
        QTest::newRow("new servers at the end in list order")
            << QStringList{} << R"([{"id":"b"}])" << QStringList{"c", "a", "b"} << "b c a";
        // The server a already stands at the top level, so the folder loses it. It stays a folder,
        // as b and c still make two members.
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
        // No local layout is passed, so the result rests on the stored one, or on the order list
        // in the rows that store nothing.
        QCOMPARE(shape(reconcileLayout(order, std::nullopt, current, decodeLayout(json(stored.toUtf8())))), expected);
    }

    void reconcileKeepsTheLocalLayoutOnlyWhileItHoldsTheServers()
    {
        // The local layout holds exactly a, b and c, though in another order than the server list.
        // It must come back whole, folder fields included, even though nothing is stored.
        const ServerLayout local{ServerItem{"b"}, folder("F", {"a", "c"})};
        QCOMPARE(reconcileLayout({}, local, {"a", "b", "c"}, {}), local);
        // One server more: the local layout is set aside for the stored one.
        QCOMPARE(shape(reconcileLayout({}, local, {"a", "b", "c", "d"}, {ServerItem{"d"}})), QStringLiteral("d a b c"));
    }

    // Every edit as a row, on "a F(b,c) d G(e,f,g)": the layout after it, and each server of the
    // start exactly once. An edit that cannot apply leaves the layout as it was.
    void edits_data()
    {
        // An edit is a word followed by its arguments, parted by single blanks, so ids and names
        // in the rows must not contain blanks themselves.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("expected");
        const char* unchanged = "a F(b,c) d G(e,f,g)";
        // Gaps are counted in the layout before the move: gap 3 lies before G, the item at index
        // 3. Once a is taken out, that place is index 2, so a lands between d and G.
        QTest::newRow("move a to gap 3") << "move a 3" << "F(b,c) d a G(e,f,g)";
        // Gap 1 is the one just behind a itself, so the move changes nothing.
        QTest::newRow("move a to gap 1 keeps the order") << "move a 1" << unchanged;
        QTest::newRow("move the folder to gap 0") << "movefolder F 0" << "F(b,c) a d G(e,f,g)";
        QTest::newRow("move a folder member as if top level") << "move b 0" << unchanged;
        QTest::newRow("move a missing folder") << "movefolder X 0" << unchanged;
        // The first id is dragged onto the second. The new folder stands where the target stood
        // and lists the target first, hence N(a,d).
        QTest::newRow("merge d onto a") << "merge d a" << "N(a,d) F(b,c) G(e,f,g)";
        QTest::newRow("merge onto itself") << "merge d d" << unchanged;
        // Taking b out leaves c alone, so c replaces F at its place. The new folder then forms
        // where d stood.
        QTest::newRow("merge a member of a two-member folder elsewhere") << "merge b d" << "a c N(d,b) G(e,f,g)";
        QTest::newRow("merge onto a server inside a folder") << "merge d b" << unchanged;
        QTest::newRow("merge a server that is not in the layout") << "merge x d" << unchanged;
        // The folder of two dissolves: c takes its place and b comes right behind it. In the next
        // row G keeps two members, so it stays and f follows it.
        QTest::newRow("extract b") << "extract b F" << "a c b d G(e,f,g)";
        QTest::newRow("extract from a folder of three") << "extract f G" << "a F(b,c) d G(e,g) f";
        QTest::newRow("extract a server that is not in the folder") << "extract d F" << unchanged;
        QTest::newRow("extract from a missing folder") << "extract b X" << unchanged;
        QTest::newRow("extract b to gap 0") << "extractgap b F 0" << "b a c d G(e,f,g)";
        QTest::newRow("extract to a gap from a missing folder") << "extractgap b X 0" << unchanged;
        QTest::newRow("extract to a gap a server not in the folder") << "extractgap d F 0" << unchanged;
        QTest::newRow("add d to the folder") << "add d F" << "a F(b,c,d) G(e,f,g)";
        // The member is taken out and put at the end. F is down to one member in between, yet it
        // must not dissolve.
        QTest::newRow("add a member again swaps") << "add b F" << "a F(c,b) d G(e,f,g)";
        // Adding b to G takes it from F, which then has just c and gives way to it.
        QTest::newRow("add a member of another folder of two") << "add b G" << "a c d G(e,f,g,b)";
        QTest::newRow("add to a missing folder") << "add d X" << unchanged;
        QTest::newRow("add a server that is not in the layout") << "add x F" << unchanged;
        QTest::newRow("add d at member 0") << "addat d F 0" << "a F(d,b,c) G(e,f,g)";
        QTest::newRow("add at a member gap from another folder") << "addat e F 1" << "a F(b,e,c) d G(f,g)";
        // Member gaps are counted before the removal too: gap 2 is the end of F(b,c), which gives
        // F(c,b).
        QTest::newRow("add at: a member of a two-member folder moves within it") << "addat b F 2" << "a F(c,b) d G(e,f,g)";
        QTest::newRow("add at a missing folder") << "addat d X 0" << unchanged;
        QTest::newRow("add at: a server that is not in the layout") << "addat x F 0" << unchanged;
        QTest::newRow("reorder member 0 to gap 2") << "reorder F 0 2" << "a F(c,b) d G(e,f,g)";
        QTest::newRow("reorder out of range") << "reorder G 5 0" << unchanged;
        QTest::newRow("reorder in a missing folder") << "reorder X 0 1" << unchanged;
        // Renaming, colouring and collapsing leave the ids where they are, so these rows expect
        // the starting text. That the fields do change is checked in folderFields.
        QTest::newRow("rename") << "rename F Crows" << unchanged;
        QTest::newRow("rename a missing folder") << "rename X Crows" << unchanged;
        QTest::newRow("colour") << "color G #112233" << unchanged;
        QTest::newRow("collapse") << "collapse F" << unchanged;
    }
    void edits()
    {
        QFETCH(QString, edit);
        QFETCH(QString, expected);
        // This must match the text of unchanged in edits_data, or the rows for edits that cannot
        // apply would fail.
        const ServerLayout start{ServerItem{"a"}, folder("F", {"b", "c"}), ServerItem{"d"}, folder("G", {"e", "f", "g"})};
        const QStringList w = edit.split(u' ');
        const auto n = [&](int i) { return w.at(i).toInt(); };
        ServerLayout out;
        // moveTopLevelToGap takes either a server or a folder, so movefolder passes no server id.
        // Merging uses the fixed folder id N, which lets the rows name the new folder in their
        // expected text.
        if (w[0] == u"move")
            out = moveTopLevelToGap(start, n(2), w[1]);
        else if (w[0] == u"movefolder")
            out = moveTopLevelToGap(start, n(2), std::nullopt, w[1]);
        else if (w[0] == u"merge")
            out = mergeIntoFolder(start, w[1], w[2], "Nest", "N");
        else if (w[0] == u"extract")
            out = extractFromFolder(start, w[1], w[2]);
        else if (w[0] == u"extractgap")
            out = extractFromFolderToGap(start, w[1], w[2], n(3));
        else if (w[0] == u"add")
            out = addToFolder(start, w[1], w[2]);
        else if (w[0] == u"addat")
            out = addToFolderAt(start, w[1], w[2], n(3));
        else if (w[0] == u"reorder")
            out = reorderWithinFolder(start, w[1], n(2), n(3));
        else if (w[0] == u"rename")
            out = renameFolder(start, w[1], w[2]);
        else if (w[0] == u"color")
            out = setFolderColor(start, w[1], w[2]);
        else if (w[0] == u"collapse")
            out = setCollapsed(start, w[1], true);
        else
            QFAIL("unknown edit");
        QCOMPARE(shape(out), expected);
        // The ids of folder members are counted along with those at the top level. Both lists are
        // sorted because edits may change the order; equal lists then mean that no server was lost
        // or doubled.
        QStringList before = flattenServerIds(start);
        QStringList after = flattenServerIds(out);
        before.sort();
        after.sort();
        QCOMPARE(after, before);
        // Folders keep at least two members.
        for (const LayoutItem& item : out)
            if (const auto* f = std::get_if<FolderItem>(&item))
                QVERIFY(f->children.size() >= 2);
    }

    // Covers what shape() leaves out: the values of a folder's name, colour and collapsed state
    // after an edit, and those of a newly merged folder.
    void folderFields()
    {
        const ServerLayout start{folder("F", {"a", "b"})};
        QCOMPARE(std::get<FolderItem>(renameFolder(start, "F", "Crows")[0]).name, QStringLiteral("Crows"));
        QCOMPARE(std::get<FolderItem>(setFolderColor(start, "F", std::nullopt)[0]).color, std::nullopt);
        QVERIFY(!std::get<FolderItem>(setCollapsed(start, "F", false)[0]).collapsed);
        // An unknown folder id changes nothing. Whole layouts are compared, so a changed name
        // would show as well.
        QCOMPARE(renameFolder(start, "nope", "x"), start);
        // Merging b onto a leaves a single item, the new folder, at index 0. It starts open and
        // without a colour, unlike the folders made by the helper above.
        const FolderItem merged = std::get<FolderItem>(mergeIntoFolder({ServerItem{"a"}, ServerItem{"b"}}, "b", "a", "N", "id")[0]);
        QCOMPARE(merged.color, std::nullopt);
        QVERIFY(!merged.collapsed);
        // The edits find a folder by its id, so two new folders must not share one.
        QVERIFY(newFolderId() != newFolderId());
    }
};

// Nothing here draws anything, so the main without a GUI is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(ServerLayoutTest)
#include "ServerLayoutTest.moc"
