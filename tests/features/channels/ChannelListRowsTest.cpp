#include <QtTest>

#include "features/channels/ChannelListRows.h"

using namespace ch;

namespace {

constexpr qint64 view = 1024;

Channel channel(const QString& id, ChannelType type, const std::optional<QString>& category, int position,
                qint64 perms = view, int limit = 0)
{
    return Channel().copyWith({.channelId = id, .serverId = QStringLiteral("s"), .categoryId = category, .type = type,
                               .name = id, .position = position, .topLevelPosition = position, .userLimit = limit,
                               .myPermissions = perms});
}

ChannelCategory category(const QString& id, int position)
{
    return ChannelCategory().copyWith({.categoryId = id, .serverId = QStringLiteral("s"), .name = id, .position = position});
}

// "kind:name(indent)[badge]{user limit}" per row.
QString text(const QList<KeyedRow>& rows)
{
    QStringList parts;
    for (const KeyedRow& r : rows) {
        QString part = r.values[0].toString().left(3) + QLatin1Char(':') + r.values[3].toString();
        if (r.values[6].toInt() == 1)
            part += QStringLiteral("(1)");
        if (!r.values[10].toString().isEmpty())
            part += QLatin1Char('[') + r.values[10].toString() + QLatin1Char(']');
        if (r.values[11].toInt() != 0)
            part += QLatin1Char('{') + QString::number(r.values[11].toInt()) + QLatin1Char('}');
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

QStringList values(const QVariantList& entries)
{
    QStringList list;
    for (const QVariant& e : entries) {
        const QVariantMap m = e.toMap();
        list.append(m.value(QStringLiteral("divider")).toBool() ? QStringLiteral("-") : m.value(QStringLiteral("value")).toString());
    }
    return list;
}

} // namespace

// The sidebar's rows and menus from the channel state: the View Channels filter, collapsing,
// summed badges, the voice limit in place of a badge, and the entries each set of rights offers.
class ChannelListRowsTest : public QObject {
    Q_OBJECT

    ChannelState state()
    {
        ChannelState s;
        s.categories = {category("talk", 1), category("voice", 2)};
        s.channels = {channel("lobby", ChannelType::text, std::nullopt, 0),
                      channel("general", ChannelType::text, QStringLiteral("talk"), 0),
                      channel("secret", ChannelType::text, QStringLiteral("talk"), 1, 0),
                      channel("hall", ChannelType::voice, QStringLiteral("voice"), 0, view, 5),
                      channel("den", ChannelType::voice, QStringLiteral("voice"), 1)};
        s.unreadCounts = {{"general", 7}, {"secret", 150}, {"hall", 3}, {"den", 2}};
        return s;
    }

private slots:
    void rows_data()
    {
        QTest::addColumn<bool>("talkCollapsed");
        QTest::addColumn<QString>("rows");
        QTest::newRow("open") << false
                              << "cha:lobby cat:TALK cha:general(1)[7] cat:VOICE cha:hall(1){5} cha:den(1)[2]";
        // The hidden channel still counts towards its collapsed category.
        QTest::newRow("collapsed") << true << "cha:lobby cat:TALK[99+] cat:VOICE cha:hall(1){5} cha:den(1)[2]";
    }
    void rows()
    {
        QFETCH(bool, talkCollapsed);
        QFETCH(QString, rows);
        ChannelState s = state();
        if (talkCollapsed)
            s.categoryCollapsed.insert(QStringLiteral("talk"), true);
        QCOMPARE(text(channelListRows(s)), rows);
    }

    void collapsedBadges_data()
    {
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("badge");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("some") << 7 << "7";
        QTest::newRow("many") << 150 << "99+";
    }
    void collapsedBadges()
    {
        QFETCH(int, unread);
        QFETCH(QString, badge);
        ChannelState s;
        s.categories = {category("c", 0)};
        s.channels = {channel("x", ChannelType::text, QStringLiteral("c"), 0)};
        s.unreadCounts = {{"x", unread}};
        s.categoryCollapsed = {{"c", true}};
        QCOMPARE(channelListRows(s).first().values[10].toString(), badge);
    }

    void separatorsApplyShortcodes()
    {
        ChannelState s;
        s.channels = {channel(QStringLiteral("sep"), ChannelType::separator, std::nullopt, 0)};
        s.channels[0] = s.channels[0].copyWith({.name = QStringLiteral(":heart: nest")});
        const QList<KeyedRow> rows = channelListRows(s);
        QCOMPARE(rows[0].values[0].toString(), QStringLiteral("separator"));
        QCOMPARE(rows[0].values[4].toString(), QStringLiteral(":heart: nest"));
        QCOMPARE(rows[0].values[3].toString(), QStringLiteral("\U00002764\U0000FE0F nest"));
    }

    void menus_data()
    {
        QTest::addColumn<qint64>("bits");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QStringList>("channel");
        QTest::addColumn<QStringList>("category");
        const QStringList basic{"copy_id", "-", "mute"};
        const QStringList managing{"copy_id", "-", "mute", "-", "permissions", "edit", "delete"};
        const QStringList categoryEntries{"edit", "permissions", "delete"};
        QTest::newRow("unknown rights") << qint64(0) << false << basic << QStringList();
        QTest::newRow("invite only") << qint64(128) << true << basic << QStringList();
        QTest::newRow("manage channels") << qint64(4) << false << managing << categoryEntries;
        QTest::newRow("administrator") << qint64(512) << false << managing << categoryEntries;
    }
    void menus()
    {
        QFETCH(qint64, bits);
        QFETCH(bool, muted);
        QFETCH(QStringList, channel);
        QFETCH(QStringList, category);
        const QVariantList entries = channelMenuEntries(bits, muted);
        QCOMPARE(values(entries), channel);
        QCOMPARE(entries[2].toMap().value(QStringLiteral("text")).toString(),
                 muted ? QStringLiteral("Unmute Channel") : QStringLiteral("Mute Channel"));
        QCOMPARE(values(categoryMenuEntries(bits)), category);
    }
};

QTEST_GUILESS_MAIN(ChannelListRowsTest)
#include "ChannelListRowsTest.moc"
