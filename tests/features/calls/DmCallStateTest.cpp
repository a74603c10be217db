// The pure rules of a direct-message call: the participants made from the room's three sets,
// when a placed call turns connected, whose screen share is pinned, and the names the call
// views show.
#include "features/calls/CallNames.h"
#include "features/calls/DmCallState.h"

#include <QJsonArray>
#include <QTest>

using namespace ch;

namespace {

// The id also serves as the global handle, and an empty name is kept as it is, so member("u1", "")
// makes a member who has nothing to show.
QJsonObject member(const QString& id, const QString& name)
{
    return {{"user_id", id}, {"global_handle", id}, {"display_name", name}};
}

DmChannel dm(bool group, const QString& name, const QJsonArray& members)
{
    QJsonObject o{{"dm_channel_id", "d1"}, {"is_group", group}, {"created_at", "2024-01-01T00:00:00Z"}, {"members", members}};
    // A null name leaves the key out of the JSON, while an empty one is written as "". The rows
    // use both: QString() for a group that has no name at all, "" for one whose name is empty.
    if (!name.isNull())
        o.insert("name", name);
    return DmChannel::fromJson(o);
}

// "id" plus "+s" speaking, "+m" live microphone.
QStringList describe(const QList<DmCallParticipant>& list)
{
    QStringList out;
    // The order of the list is kept, so comparing the result checks the sorting as well as the
    // flags. Speaking comes before the microphone: amy with both gives "amy+s+m".
    for (const DmCallParticipant& p : list)
        out << p.userId + (p.speaking ? "+s" : "") + (p.micLive ? "+m" : "");
    return out;
}

} // namespace

class DmCallStateTest : public QObject {
    Q_OBJECT

private slots:
    void recompute_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<QStringList>("roster");
        QTest::addColumn<QStringList>("speakers");
        QTest::addColumn<QStringList>("mics");
        QTest::addColumn<int>("nextPhase");
        QTest::addColumn<QStringList>("participants");

        // The phases travel through the table as int and are cast back to DmCallPhase in
        // recompute().
        const int calling = int(DmCallPhase::calling), connected = int(DmCallPhase::connected),
                  connecting = int(DmCallPhase::connecting), idle = int(DmCallPhase::idle);
        // The user's own live microphone does not make a call connected: one participant in the
        // room leaves it calling.
        QTest::newRow("alone, still calling") << calling << QStringList{"me"} << QStringList{} << QStringList{"me"}
                                              << calling << QStringList{"me+m"};
        QTest::newRow("the partner joins the room: connected")
            << calling << QStringList{"me", "zed"} << QStringList{} << QStringList{} << connected << QStringList{"me", "zed"};
        // The roster holds only "me", and amy comes from the speakers and the microphones. The
        // union of the three sets has two people, which is enough to connect, and amy sorts before
        // me although the roster came first.
        QTest::newRow("someone known only as a speaker counts, sorted by id")
            << calling << QStringList{"me"} << QStringList{"amy"} << QStringList{"amy"} << connected
            << QStringList{"amy+s+m", "me"};
        // The second person in the room moves a call on from calling only. In connecting the
        // participants are filled in, but the phase waits for something else to change it.
        QTest::newRow("connecting stays connecting")
            << connecting << QStringList{"me", "zed"} << QStringList{} << QStringList{} << connecting << QStringList{"me", "zed"};
        // The step to connected is one way: an empty room does not take the call back to calling
        // or to idle.
        QTest::newRow("a connected call with everyone gone stays connected")
            << connected << QStringList{} << QStringList{} << QStringList{} << connected << QStringList{};
        QTest::newRow("idle ignores the room") << idle << QStringList{"me", "zed"} << QStringList{} << QStringList{}
                                               << idle << QStringList{};
    }
    void recompute()
    {
        QFETCH(int, phase);
        QFETCH(QStringList, roster);
        QFETCH(QStringList, speakers);
        QFETCH(QStringList, mics);
        QFETCH(int, nextPhase);
        QFETCH(QStringList, participants);
        // An idle state comes from its own maker, without a direct message, and the other phases
        // get the channel d1.
        DmCallState s = phase == int(DmCallPhase::idle) ? DmCallState::idle()
                                                        : DmCallState::fresh(DmCallPhase(phase), QStringLiteral("d1"), false);
        // Set before the recomputation, so that the checks below show that the result is carried
        // over from s, with only the phase and the participants made anew.
        s.selfMuted = true;
        const DmCallState next = recomputeParticipants(s, {roster, speakers, mics});
        QCOMPARE(int(next.phase), nextPhase);
        QCOMPARE(describe(next.participants), participants);
        QCOMPARE(next.selfMuted, true);
        QCOMPARE(next.dmChannelId, s.dmChannelId);
    }

    void pinned_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("pinned");
        // The user's own id is passed as "me", and it is passed over as long as somebody else
        // shares a screen, whatever the order of the list.
        QTest::newRow("the partner, not the user listed first") << QStringList{"me", "zed"} << "zed";
        QTest::newRow("alone: the user") << QStringList{"me"} << "me";
        // With no ids there is no pinned share. The empty optional becomes an empty string, which
        // is what the row expects.
        QTest::newRow("nobody") << QStringList{} << "";
    }
    void pinned()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, pinned);
        QCOMPARE(pinnedScreenShareOf(ids, QStringLiteral("me")).value_or(QString()), pinned);
    }

    void activeFor()
    {
        // Connecting is enough for a call to count as active for its direct message; nobody has to
        // have joined yet.
        const DmCallState s = DmCallState::fresh(DmCallPhase::connecting, QStringLiteral("d1"), true);
        QVERIFY(s.isActiveFor(QStringLiteral("d1")));
        QVERIFY(!s.isActiveFor(QStringLiteral("d2")));
        // An idle state has no call, so it must not match even when it is asked about an empty id.
        QVERIFY(!DmCallState::idle().isActiveFor(QString()));
    }

    void titles_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonArray>("members");
        QTest::addColumn<QString>("title");
        const QJsonArray pair{member("me", "Me"), member("u1", "Chough")};
        const QJsonArray blankPartner{member("me", "Me"), member("u1", "")};
        // The nameless u2 stands between two named members, so a title made from this list shows
        // whether blanks are skipped without leaving a stray comma.
        const QJsonArray trio{member("me", "Me"), member("u1", "Chough"), member("u2", ""), member("u3", "Jay")};
        QTest::newRow("no direct message") << false << false << QString() << QJsonArray{} << "Direct call";
        QTest::newRow("one to one: the partner") << true << false << "Ignored" << pair << "Chough";
        // The title of a one-to-one call falls back in steps: the partner's display name, then the
        // trimmed name of the direct message, then "Direct call". Here the second step gives
        // "Roost".
        QTest::newRow("partner without a name: the name") << true << false << "  Roost  " << blankPartner << "Roost";
        // A name of spaces trims to nothing and counts as missing, so the last step applies.
        QTest::newRow("partner and name empty") << true << false << "   " << blankPartner << "Direct call";
        QTest::newRow("group: its name") << true << true << " Nest builders " << trio << "Nest builders";
        // The user's own name and the blank one of u2 are left out, and the rest are joined in
        // member order.
        QTest::newRow("group without a name: the others' names")
            << true << true << QString() << trio << "Chough, Jay";
        QTest::newRow("group alone") << true << true << "" << QJsonArray{member("me", "Me")} << "Direct call";
    }
    void titles()
    {
        QFETCH(bool, known);
        QFETCH(bool, group);
        QFETCH(QString, name);
        QFETCH(QJsonArray, members);
        QFETCH(QString, title);
        const DmChannel channel = dm(group, name, members);
        // A direct message that is not known is passed as a null pointer, which callTitle answers
        // with its fixed text.
        QCOMPARE(CallNames::callTitle(known ? &channel : nullptr, QStringLiteral("me")), title);
    }

    void callerNames_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("name");
        QTest::newRow("a member") << true << "u1" << "Chough";
        // Somebody outside the member list is shown by the first six characters of the id:
        // "abcdefghij" gives "abcdef". A shorter id, as in the next row, is used whole.
        QTest::newRow("not a member") << true << "abcdefghij" << "User abcdef";
        QTest::newRow("no direct message, short id") << false << "abc" << "User abc";
    }
    void callerNames()
    {
        QFETCH(bool, known);
        QFETCH(QString, caller);
        QFETCH(QString, name);
        const DmChannel channel = dm(false, QString(), {member("me", "Me"), member("u1", "Chough")});
        QCOMPARE(CallNames::callerName(known ? &channel : nullptr, caller), name);
    }
};

// The rules need no window system, so the test runs on a plain core application.
QTEST_GUILESS_MAIN(DmCallStateTest)
#include "DmCallStateTest.moc"
