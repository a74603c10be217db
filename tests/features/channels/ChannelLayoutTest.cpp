// The channel tree: building it from the flat lists, keeping an arranged tree, the drag-and-drop
// moves and the positions a tree stands for.
#include "features/common/ChannelLayout.h"

#include <QJsonObject>
#include <QTest>

using namespace ch;

namespace {

// A channel has two places: position counts inside its category, and topLevel counts among the
// nodes of the top level. The second matters only when the channel ends up outside a category, so
// most callers leave it at 0.
Channel channel(const QString& id, std::optional<QString> category, qint64 position, qint64 topLevel = 0)
{
    QJsonObject o{{"channel_id", id}, {"server_id", "s"}, {"type", "text"}, {"name", id},
                  {"position", position}, {"top_level_position", topLevel}, {"created_at", "2024-01-01T00:00:00Z"}};
    // Without a category the key is left out of the JSON altogether.
    if (category)
        o.insert("category_id", *category);
    return Channel::fromJson(o);
}

// The position of a category belongs to the same sequence as the top-level position of a channel,
// which is how the two kinds are mixed in one tree.
ChannelCategory category(const QString& id, qint64 position)
{
    return ChannelCategory::fromJson(QJsonObject{{"category_id", id}, {"server_id", "s"}, {"name", id}, {"position", position}});
}

// "x" for a top-level channel, "K[z,y]" for a category with its channels.
QString shape(const ChannelTree& tree)
{
    // Trees are compared as text, so a failed check shows both arrangements in full. An empty
    // category is still written, as "K[]".
    QStringList parts;
    for (const RailNode& node : tree) {
        if (const auto* c = std::get_if<ChannelNode>(&node)) {
            parts << c->channel.channelId();
        } else {
            const auto& k = std::get<CategoryNode>(node);
            QStringList ids;
            for (const Channel& ch : k.channels)
                ids << ch.channelId();
            parts << k.category.categoryId() + "[" + ids.join(",") + "]";
        }
    }
    return parts.join(" ");
}

// A, B, C, D: categories with one channel each (a, b, c, d), positions in that order.
ChannelTree fourNodes()
{
    // In the form of shape() this is "A[a] B[b] C[c] D[d]", the starting point of the rows in
    // moves_data().
    return buildLayout({channel("a", "A", 0), channel("b", "B", 0), channel("c", "C", 0), channel("d", "D", 0)},
                       {category("A", 0), category("B", 1), category("C", 2), category("D", 3)});
}

} // namespace

class ChannelLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void buildLayout_data()
    {
        QTest::addColumn<QList<Channel>>("channels");
        QTest::addColumn<QList<ChannelCategory>>("categories");
        QTest::addColumn<QString>("expected");
        // Inside K, z at 0 comes before y at 1, although y is listed first. At the top level x and
        // K both stand at 0, and the channel goes before the category.
        QTest::newRow("grouped and sorted") << QList<Channel>{channel("x", {}, 0, 0), channel("y", "K", 1), channel("z", "K", 0)}
                                            << QList<ChannelCategory>{category("K", 0)} << "x K[z,y]";
        // K is at 0, x and L are both at 1, and again the channel wins the tie. Categories without
        // channels stay in the tree.
        QTest::newRow("one shared top-level sequence")
            << QList<Channel>{channel("x", {}, 0, 1)} << QList<ChannelCategory>{category("L", 1), category("K", 0)}
            << "K[] x L[]";
        // The first of two entries with the same id counts. Had the second x been taken, with its
        // top-level position 5, it would stand behind K.
        QTest::newRow("repeated ids dropped") << QList<Channel>{channel("x", {}, 0, 0), channel("x", {}, 0, 5)}
                                              << QList<ChannelCategory>{category("K", 1), category("K", 0)} << "x K[]";
        // A channel of a category the lists do not hold stays visible at the top level.
        QTest::newRow("unknown category") << QList<Channel>{channel("x", {}, 0, 0), channel("o", "gone", 0, 2)}
                                          << QList<ChannelCategory>{category("K", 1)} << "x K[] o";
    }
    void buildLayout()
    {
        QFETCH(QList<Channel>, channels);
        QFETCH(QList<ChannelCategory>, categories);
        QFETCH(QString, expected);
        // The prefix is needed because the test slot of the same name hides the free function
        // inside this class.
        QCOMPARE(shape(ch::buildLayout(channels, categories)), expected);
    }

    void moves_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("expected");
        // Gaps are counted while the moved node is still in its place: 0 is before A and 4 is
        // after D. Gap 3 lies between C and D, and once A is taken out that is index 2.
        QTest::newRow("A to gap 3") << 0 << "B[b] C[c] A[a] D[d]";
        // A node that comes from the right of the gap shifts nothing in front of it, so D lands at
        // index 1 itself.
        QTest::newRow("D to gap 1") << 1 << "A[a] D[d] B[b] C[c]";
        QTest::newRow("unknown node") << 2 << "A[a] B[b] C[c] D[d]";
        // An index of -3 is treated as 0, so b goes before a. B loses its only channel but stays
        // as an empty category.
        QTest::newRow("into a category, index below 0") << 3 << "A[b,a] B[] C[c] D[d]";
        QTest::newRow("into a category, index past the end") << 4 << "A[a,b] B[] C[c] D[d]";
        // The target has to be found before the channel is taken out of its old category, or b
        // would vanish from the tree.
        QTest::newRow("into an unknown category keeps the channel") << 5 << "A[a] B[b] C[c] D[d]";
        QTest::newRow("out to the top level") << 6 << "c A[a] B[b] C[] D[d]";
        QTest::newRow("missing channel") << 7 << "A[a] B[b] C[c] D[d]";
    }
    void moves()
    {
        QFETCH(int, op);
        QFETCH(QString, expected);
        const ChannelTree tree = fourNodes();
        ChannelTree out;
        switch (op) {
        // The moved node is named either by the third argument, a channel id, or by the fourth, a
        // category id; the one not used stays empty.
        case 0: out = moveNodeToGap(tree, 3, std::nullopt, QStringLiteral("A")); break;
        case 1: out = moveNodeToGap(tree, 1, std::nullopt, QStringLiteral("D")); break;
        case 2: out = moveNodeToGap(tree, 1, QStringLiteral("nope")); break;
        case 3: out = moveChannelIntoCategoryAt(tree, "b", "A", -3); break;
        case 4: out = moveChannelIntoCategoryAt(tree, "b", "A", 99); break;
        case 5: out = moveChannelIntoCategoryAt(tree, "b", "nope", 0); break;
        case 6: out = extractToTopLevelGap(tree, "c", 0); break;
        case 7: out = extractToTopLevelGap(tree, "nope", 0); break;
        }
        QCOMPARE(shape(out), expected);
    }

    void reorderWithinCategory()
    {
        const ChannelTree tree = ch::buildLayout({channel("a", "K", 0), channel("b", "K", 1), channel("c", "K", 2)}, {category("K", 0)});
        // The target is a gap here too, counted with the moved channel still in the list: a goes
        // from index 0 to gap 2, between b and c, and ends at index 1.
        QCOMPARE(shape(ch::reorderWithinCategory(tree, "K", 0, 2)), QStringLiteral("K[b,a,c]"));
        QCOMPARE(shape(ch::reorderWithinCategory(tree, "other", 0, 2)), shape(tree));
    }

    void reconcileKeepsAnArrangedTree()
    {
        const QList<Channel> channels{channel("a", "K", 0), channel("b", "K", 1)};
        const QList<ChannelCategory> categories{category("K", 0)};
        // With two channels gap 2 is the end, so the arranged tree is K[b,a], the reverse of what
        // the positions say.
        const ChannelTree arranged = ch::reorderWithinCategory(ch::buildLayout(channels, categories), "K", 0, 2);
        // New positions alone keep the very tree the user arranged.
        const ChannelTree kept = reconcileLayout(categories, {channel("a", "K", 5), channel("b", "K", 4)}, arranged);
        // Compares the storage, not the content. The new positions, 5 for a and 4 for b, would
        // also build K[b,a], so the shape could not tell a kept tree from a rebuilt one.
        QVERIFY(kept.constData() == arranged.constData());
        // Another channel rebuilds.
        const ChannelTree rebuilt = reconcileLayout(categories, channels + QList<Channel>{channel("c", {}, 0, 1)}, arranged);
        // A rebuild goes by the positions alone, so the arranged order is lost and a comes before
        // b again.
        QCOMPARE(shape(rebuilt), QStringLiteral("K[a,b] c"));
    }

    void toPositionUpdates()
    {
        // The stored positions are all 0, so the numbers expected below can come only from where
        // each node stands in the tree.
        const ChannelTree tree{ChannelNode{channel("x", {}, 0)},
                               CategoryNode{category("K", 0), {channel("y", "K", 0), channel("z", "K", 0)}},
                               ChannelNode{channel("w", {}, 0)}};
        const PositionUpdates updates = ch::toPositionUpdates(tree);
        QCOMPARE(updates.categories, (QList<CategoryPositionUpdate>{{"K", 1}}));
        // The two numbers are the position inside the category and the one at the top level; the
        // one that does not apply is 0. K takes place 1 at the top level, so w gets 2. The outer
        // parentheses keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(updates.channels, (QList<ChannelPositionUpdate>{{std::nullopt, "x", 0, 0},
                                                                 {QStringLiteral("K"), "y", 0, 0},
                                                                 {QStringLiteral("K"), "z", 1, 0},
                                                                 {std::nullopt, "w", 0, 2}}));
    }

    void listItemsHideCollapsedChannels()
    {
        const ChannelTree tree = ch::buildLayout({channel("x", {}, 0, 0), channel("y", "K", 0), channel("z", "L", 0)},
                                                 {category("K", 1), category("L", 2)});
        // Only K is in the map. L is missing from it and counts as open.
        const QList<ChannelListItem> items = channelListItems(tree, {{QStringLiteral("K"), true}});
        QCOMPARE(items.size(), 4);  // x, K (closed), L, z
        QCOMPARE(std::get<ChannelRowItem>(items[0]).indent, 0);
        // Closing a category hides its channels, here y, but keeps its header in the list.
        // std::get also checks the kind of row, as it throws on another one.
        QVERIFY(std::get<CategoryHeaderItem>(items[1]).collapsed);
        QCOMPARE(std::get<ChannelRowItem>(items[3]).channel.channelId(), QStringLiteral("z"));
        QCOMPARE(std::get<ChannelRowItem>(items[3]).indent, 1);
    }
};

QTEST_GUILESS_MAIN(ChannelLayoutTest)
#include "ChannelLayoutTest.moc"
