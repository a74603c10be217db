// The mention sources: roles then members for a server, the group's members for a
// direct message; substring matching in the middle and on handles; the signed-in user never
// offered; the allowance disabling roles once known.
#include "features/common/MentionCandidates.h"

#include <QJsonArray>
#include <QTest>

using namespace ch;

namespace {
Role role(const QString& id, const QString& name, bool mentionable)
{
    return Role::fromJson(QJsonObject{{"role_id", id}, {"server_id", "s"}, {"name", name}, {"position", 1},
                                      {"mentionable", mentionable}});
}
Member member(const QString& id, std::optional<QString> name, std::optional<QString> handle, std::optional<QString> serverName = {})
{
    QJsonObject o{{"server_id", "s"}, {"user_id", id}, {"joined_at", "2024-01-01T00:00:00Z"}};
    if (name) o.insert("display_name", *name);
    if (handle) o.insert("global_handle", *handle);
    if (serverName) o.insert("server_display_name", *serverName);
    return Member::fromJson(o);
}
QStringList labels(const QList<MentionCandidate>& list)
{
    QStringList out;
    for (const MentionCandidate& c : list)
        out.append(c.label() + (c.disabled() ? "!" : ""));
    return out;
}
} // namespace

class MentionCandidatesTest : public QObject {
    Q_OBJECT

private slots:
    void serverRolesThenMembers()
    {
        const QList<Role> roles{role("r1", "Builders", true), role("r2", "Secret", false), role("r3", "Mods", true)};
        const QList<Member> members{member("me", "Me", "me"), member("u1", "Rook", "rookie"),
                                    member("u2", "Jay", "blue", "Captain Jay"), member("abc", std::nullopt, std::nullopt),
                                    member("0123456789", std::nullopt, std::nullopt)};
        QCOMPARE(labels(serverMentionCandidates("s", roles, members, "me", std::nullopt, false, "")),
                 QStringList({"Builders", "Mods", "Rook", "Captain Jay", "User abc", "User 012345"}));
        // The assignee picker lists roles that are not mentionable as well.
        QCOMPARE(labels(serverMentionCandidates("s", roles, {}, "me", std::nullopt, true, "")),
                 QStringList({"Builders", "Secret", "Mods"}));
        // Once the allowance is known, roles outside it are offered disabled.
        const auto allowed = serverMentionCandidates("s", roles, {}, "me", QStringList{"r3"}, false, "");
        QCOMPARE(labels(allowed), QStringList({"Builders!", "Mods"}));
        QCOMPARE(allowed.first().disabledReason(), std::optional<QString>("You don't have permission to mention this role"));
        // Matching in the middle of the name, and on the handle alone.
        QCOMPARE(labels(serverMentionCandidates("s", roles, members, "me", std::nullopt, false, "OO")), QStringList({"Rook"}));
        QCOMPARE(labels(serverMentionCandidates("s", roles, members, "me", std::nullopt, false, "blu")),
                 QStringList({"Captain Jay"}));
        QCOMPARE(serverMentionCandidates("s", roles, members, "me", std::nullopt, false, "rook").first().subtitle(),
                 std::optional<QString>("@rookie"));
    }

    // The order offered for a typed query, over a server like the demo world's: every matching
    // role in the server's order, then every matching member in the member order, whether the
    // match is at the start of a word or inside one.
    void serverRanking_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("empty") << "" << QStringList{"Night Watch", "Moderators", "Magpie", "Jackdaw", "Chough"};
        QTest::newRow("ch: role inside a word, then member") << "ch" << QStringList{"Night Watch", "Chough"};
        QTest::newRow("upper case") << "CH" << QStringList{"Night Watch", "Chough"};
        QTest::newRow("member only") << "chou" << QStringList{"Chough"};
        QTest::newRow("handle") << "jdaw" << QStringList{"Jackdaw"};
        QTest::newRow("inner blank") << "night w" << QStringList{"Night Watch"};
        QTest::newRow("several members") << "a" << QStringList{"Night Watch", "Moderators", "Magpie", "Jackdaw"};
        QTest::newRow("none") << "zz" << QStringList{};
    }
    void serverRanking()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, offered);
        const QList<Role> roles{role("r0", "everyone", false), role("r1", "Night Watch", true), role("r2", "Moderators", true)};
        const QList<Member> members{member("me", "Demo", "demo"), member("u1", "Magpie", "magpie"),
                                    member("u2", "Jackdaw", "jdaw"), member("u3", "Chough", "chough")};
        QCOMPARE(labels(serverMentionCandidates("s", roles, members, "me", std::nullopt, false, query)), offered);
    }

    void groupMembersButTheUser()
    {
        const QList<DmChannelMember> members{
            DmChannelMember::fromJson(QJsonObject{{"user_id", "me"}, {"global_handle", "me"}, {"display_name", "Me"}}),
            DmChannelMember::fromJson(QJsonObject{{"user_id", "u1"}, {"global_handle", "chough"}, {"display_name", "Chough"}}),
            DmChannelMember::fromJson(QJsonObject{{"user_id", "u2"}, {"global_handle", "jackdaw"}, {"display_name", "Jay"}})};
        QCOMPARE(labels(dmMentionCandidates(members, "me", "")), QStringList({"Chough", "Jay"}));
        QCOMPARE(labels(dmMentionSource(members, "me")("daw")), QStringList({"Jay"}));
        QCOMPARE(dmMentionCandidates(members, "me", "ough").first().subtitle(), std::optional<QString>("@chough"));
        QVERIFY(!dmMentionCandidates(members, "me", "").first().serverId());
    }
};

QTEST_GUILESS_MAIN(MentionCandidatesTest)
#include "MentionCandidatesTest.moc"
