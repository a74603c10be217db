/*
 * Checks the server rail's logic on plain values: badge texts, connection dots, the rows built
 * from a layout, and the layout that results from a drop. Layouts are assembled from one-letter
 * ids by the helpers, then read back as short strings through text() and kinds(), so an expected
 * result can be written on one line. Row details are read by position in KeyedRow::values, so
 * these tests depend on the order of those slots. No state is shared between the slots.
 */
#include <QtTest>

#include "features/servers/RailRows.h"

using namespace ch;

// QTest columns are looked up by meta type, so the optionals used in connectionDots_data() are
// declared here. The macro specialises a Qt template and has to stand at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(std::optional<GatewayConnectionState>)
Q_DECLARE_METATYPE(std::optional<std::int64_t>)

namespace {

Server server(const QString& id)
{
    return Server().copyWith({.serverId = id, .name = id.toUpper(), .csUrl = QStringLiteral("http://127.0.0.1:1")});
}

// An id used in a layout but not passed here plays a server the user no longer has.
QHash<QString, Server> servers(const QStringList& ids)
{
    QHash<QString, Server> map;
    for (const QString& id : ids)
        map.insert(id, server(id));
    return map;
}

FolderItem folder(const QString& id, const QStringList& children, bool collapsed = false,
                  std::optional<QString> color = std::nullopt)
{
    return FolderItem{id, QStringLiteral("F"), std::move(color), collapsed, children};
}

// A compact text form of a layout: "a [f: b c] d" ("[f*: …]" for a collapsed folder).
QString text(const ServerLayout& layout)
{
    QStringList parts;
    for (const LayoutItem& item : layout) {
        if (const auto* s = std::get_if<ServerItem>(&item))
            parts.append(s->id);
        else {
            // An item that is not a server must be a folder; std::get would throw for anything
            // else.
            const auto& f = std::get<FolderItem>(item);
            parts.append(QStringLiteral("[%1%2: %3]").arg(f.id, f.collapsed ? QStringLiteral("*") : QString(),
                                                         f.children.join(QLatin1Char(' '))));
        }
    }
    return parts.join(QLatin1Char(' '));
}

// Slot 0 of a row's values holds its kind, such as "gap" or "folderHeader".
QString kinds(const QList<KeyedRow>& rows)
{
    QStringList list;
    for (const KeyedRow& r : rows)
        list.append(r.values[0].toString());
    return list.join(QLatin1Char(' '));
}

RailFactsOf noFacts()
{
    return [](const Server&) { return RailServerFacts{}; };
}

} // namespace

// The rail's rules that need no view: badges, connection dots, the rows of a layout and what
// each kind of drop does to the layout.
class RailRowsTest : public QObject {
    Q_OBJECT

private slots:
    // Counts up to 99 are shown as they are and 100 is the first to be capped; zero and negative
    // counts give no badge.
    void badges_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("negative") << -3 << "";
        QTest::newRow("one") << 1 << "1";
        QTest::newRow("99") << 99 << "99";
        QTest::newRow("100") << 100 << "99+";
        QTest::newRow("many") << 12345 << "99+";
    }
    void badges()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(badgeText(count), text);
    }

    // The rows sit on both sides of each limit: 150 ms still has no dot colour, 151 to 300 gives
    // #FFB74D, and 301 gives #ED4245. Latency counts only while connected, so reconnecting with 20
    // ms still reads "DC". Connecting also reads "DC" but stays without a colour.
    void connectionDots_data()
    {
        using S = GatewayConnectionState;
        QTest::addColumn<std::optional<S>>("state");
        QTest::addColumn<std::optional<std::int64_t>>("latency");
        QTest::addColumn<QString>("dot");
        QTest::addColumn<QString>("status");
        // The streamed type must match the column's type exactly, so a bare std::nullopt would not
        // do.
        const std::optional<std::int64_t> none;
        QTest::newRow("fast") << std::optional(S::connected) << std::optional<std::int64_t>(150) << "" << "150ms";
        QTest::newRow("slow") << std::optional(S::connected) << std::optional<std::int64_t>(151) << "#FFB74D" << "151ms";
        QTest::newRow("300") << std::optional(S::connected) << std::optional<std::int64_t>(300) << "#FFB74D" << "300ms";
        QTest::newRow("very slow") << std::optional(S::connected) << std::optional<std::int64_t>(301) << "#ED4245" << "301ms";
        QTest::newRow("no latency yet") << std::optional(S::connected) << none << "" << "…";
        QTest::newRow("reconnecting") << std::optional(S::reconnecting) << std::optional<std::int64_t>(20) << "#ED4245" << "DC";
        QTest::newRow("disconnected") << std::optional(S::disconnected) << none << "#ED4245" << "DC";
        QTest::newRow("connecting") << std::optional(S::connecting) << none << "" << "DC";
        QTest::newRow("no state") << std::optional<S>() << none << "" << "DC";
    }
    void connectionDots()
    {
        QFETCH(std::optional<GatewayConnectionState>, state);
        QFETCH(std::optional<std::int64_t>, latency);
        QFETCH(QString, dot);
        QFETCH(QString, status);
        QCOMPARE(connectionDotColor(state, latency), dot);
        QCOMPARE(gatewayStatusText(state, latency), status);
    }

    void rowsOfALayout()
    {
        // The layout covers an open folder with a missing member, a top-level server the user
        // lacks, and a collapsed folder. It yields 15 rows, and the fixed indexes below count into
        // that list.
        const ServerLayout layout{ServerItem{"a"}, folder("f", {"b", "gone", "c"}), ServerItem{"lost"},
                                  folder("g", {"d", "e"}, true, QStringLiteral("#3ba55d"))};
        const QList<KeyedRow> rows = railRows(layout, servers({"a", "b", "c", "d", "e"}), QStringLiteral("c"),
                                              [](const Server& s) {
                                                  return RailServerFacts{s.serverId() == "d" ? 120 : 1, {}, {}, false};
                                              });
        // A server the user no longer has gives no row, but its gap stays; a member that is
        // gone shows an empty box.
        QCOMPARE(kinds(rows), QStringLiteral("gap server gap folderHeader memberGap server memberGap missing memberGap "
                                             "server memberGap gap gap folder gap"));
        // Gaps are numbered by layout position, not by visible rows. Row 11 is the gap before
        // "lost" and row 12 the one after it, so a drop there still lands at index 3 of the full
        // layout.
        QCOMPARE(rows[12].values[13].toInt(), 3);  // the gap after the lost server stays
        const KeyedRow& selected = rows[9];
        QCOMPARE(selected.key, QStringLiteral("server:c"));
        QCOMPARE(selected.values[12].toBool(), true);
        QCOMPARE(selected.values[4].toString(), QStringLiteral("f"));  // fromFolderId
        // The collapsed folder: its colour at 35 %, the members' counts summed.
        const KeyedRow& collapsed = rows[13];
        // 35 % of 255 is about 89, which is 0x59, placed in front of the colour as its alpha.
        QCOMPARE(collapsed.values[6].toString(), QStringLiteral("#593BA55D"));
        // 120 for d plus 1 for e makes 121, which is above 99 and so is capped.
        QCOMPARE(collapsed.values[8].toString(), QStringLiteral("99+"));
        QCOMPARE(collapsed.values[7].toList().size(), 2);
    }

    void miniGridSkipsServersTheUserLacks()
    {
        const ServerLayout layout{folder("f", {"a", "gone", "b", "c", "d"}, true)};
        // The grid takes a, gone, b and c, then drops "gone". It does not move d up to fill the
        // place, hence three. Row 0 is the leading gap, so the folder is row 1.
        const QList<KeyedRow> rows = railRows(layout, servers({"a", "b", "c", "d"}), {}, noFacts());
        // The first four members, less the one that is gone.
        QCOMPARE(rows[1].values[7].toList().size(), 3);
    }

    // A colour name and the three-digit form get the same fallback tile as a folder with no
    // colour.
    void folderColours_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("tile");
        QTest::newRow("colour") << "#5865F2" << "#595865F2";
        QTest::newRow("none") << "" << "#0F1117";
        QTest::newRow("not a colour") << "blue" << "#0F1117";
        QTest::newRow("short") << "#FFF" << "#0F1117";
    }
    void folderColours()
    {
        QFETCH(QString, color);
        QFETCH(QString, tile);
        const ServerLayout layout{folder("f", {"a", "b"}, true, color.isEmpty() ? std::nullopt : std::optional(color))};
        QCOMPARE(railRows(layout, servers({"a", "b"}), {}, noFacts())[1].values[6].toString(), tile);
    }

    // Top-level gaps run from 0, before a, to 4, after e, and are counted before the dragged item
    // is taken out. Moving a to gap 4 therefore inserts at index 3 of what remains, which is the
    // end.
    void drops_data()
    {
        QTest::addColumn<QString>("target");  // "server:x", "gap:n", "folder:f", "member:f:n"
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("dragFolder");
        QTest::addColumn<QString>("fromFolder");
        QTest::addColumn<QString>("result");  // "refused" when the drop is refused
        // Start: a b [f: c d] e
        QTest::newRow("server on server makes a folder") << "server:a" << "b" << "" << "" << "[new: a b] [f: c d] e";
        QTest::newRow("server on itself") << "server:a" << "a" << "" << "" << "refused";
        // Taking c out leaves f with d alone, and a folder with one member dissolves into that
        // member at its own place. The new folder lists the target first, then the dragged server.
        QTest::newRow("member on server leaves its folder") << "server:e" << "c" << "" << "f" << "a b d [new: e c]";
        QTest::newRow("folder on server") << "server:a" << "" << "f" << "" << "refused";
        QTest::newRow("folder on folder") << "folder:f" << "" << "f" << "" << "refused";
        // Folders do not nest, so a folder is refused on a server, on a folder and between
        // members.
        QTest::newRow("folder at a member gap") << "member:f:0" << "" << "f" << "" << "refused";
        QTest::newRow("folder at a top-level gap") << "gap:0" << "" << "f" << "" << "[f: c d] a b e";
        QTest::newRow("server at a gap") << "gap:4" << "a" << "" << "" << "b [f: c d] e a";
        QTest::newRow("member out to a gap") << "gap:0" << "d" << "" << "f" << "d a b c e";
        QTest::newRow("server into a folder") << "folder:f" << "e" << "" << "" << "a b [f: c d e]";
        QTest::newRow("server at a member gap") << "member:f:1" << "a" << "" << "" << "b [f: c a d] e";
        // Removing c from index 0 turns gap 1 into gap 0, so nothing moves. The result is an
        // unchanged layout, not a refusal; by the same shift, gap 2 becomes index 1 and puts c
        // last.
        QTest::newRow("member just below itself") << "member:f:1" << "c" << "" << "f" << "a b [f: c d] e";
        QTest::newRow("member just above itself") << "member:f:0" << "c" << "" << "f" << "a b [f: c d] e";
        QTest::newRow("member to the end") << "member:f:2" << "c" << "" << "f" << "a b [f: d c] e";
    }
    void drops()
    {
        QFETCH(QString, target);
        QFETCH(QString, server);
        QFETCH(QString, dragFolder);
        QFETCH(QString, fromFolder);
        QFETCH(QString, result);
        const ServerLayout layout{ServerItem{"a"}, ServerItem{"b"}, folder("f", {"c", "d"}), ServerItem{"e"}};
        // An empty table cell means the drag lacks that part.
        const auto opt = [](const QString& s) { return s.isEmpty() ? std::nullopt : std::optional<QString>(s); };
        const RailDrag drag{opt(server), opt(dragFolder), opt(fromFolder)};
        const QStringList t = target.split(QLatin1Char(':'));
        std::optional<ServerLayout> next;
        // The word before the first colon picks the drop function, and the remaining parts are its
        // arguments. An empty optional from it means the drop was refused.
        if (t[0] == "server")
            next = dropOnServer(layout, drag, t[1], QStringLiteral("Folder"), QStringLiteral("new"));
        else if (t[0] == "gap")
            next = dropAtGap(layout, drag, t[1].toInt());
        else if (t[0] == "folder")
            next = dropOnFolder(layout, drag, t[1]);
        else
            next = dropAtMemberGap(layout, drag, t[1], t[2].toInt());
        QCOMPARE(next ? text(*next) : QStringLiteral("refused"), result);
        if (next && t[0] == "server") {
            // The new folder takes the target's place: index 0 for a. For e it is index 3, as the
            // dissolved f still fills one place with d.
            const auto& made = std::get<FolderItem>((*next)[t[1] == "a" ? 0 : 3]);
            QCOMPARE(made.name, QStringLiteral("Folder"));
            QVERIFY(!made.collapsed);
            QCOMPARE(made.color, std::nullopt);
        }
    }
};

QTEST_GUILESS_MAIN(RailRowsTest)
#include "RailRowsTest.moc"
