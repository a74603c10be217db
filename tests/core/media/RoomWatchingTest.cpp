// Remote video in the room wrapper: cameras reach everyone, screen shares and their audio only
// while watched (and pinned).
#include "RoomTestSupport.h"

using namespace ch;
using namespace ch::media;
using namespace ch::test;

namespace {

using TrackMap = LiveKitVoiceRoom::TrackMap;

// Keeps the maps a listener delivers, oldest first. Unlike Recorder, it gets its subscription
// after construction, from a callback that captures the recorder by reference, so it must stay in
// place once sub is set. Members are destroyed in reverse order, so sub goes before the list the
// callback appends to.
struct MapRecorder {
    QList<TrackMap> values;
    Subscription sub;
};

} // namespace

// Qt Test runs each private slot as a separate test. The slots that need a room build their own
// RoomFixture, so no watch set, pin or publication carries over between them.
class RoomWatchingTest : public QObject {
    Q_OBJECT
private slots:
    void reconcileRules();
    void screenSharesArriveOnlyWhileWatched();
    void unwatchingRemovesAndUnsubscribes();
    void pinFallsBackAndOnlyThePinnedStreamAudioIsReceived();
    void sameWatchSetSubscribesNothingAgain();
    void camerasFollowMuteAndLeave();
    void presentSharesAreUnsubscribedAtConnect();
    void listenersStartWithASnapshot();
};

// Works on the bookkeeping alone, with ints in place of tracks and no room. Each call returns
// whether it changed what is held: setting a, a, b for one user gives true, false, true.
void RoomWatchingTest::reconcileRules()
{
    RemoteVideoTracks<int> t;
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    QVERIFY(t.setCamera("u", false, a));
    QVERIFY(!t.setCamera("u", false, a)); // same object
    QVERIFY(t.setCamera("u", false, b));
    QVERIFY(t.setCamera("u", true, b)); // muted: removed
    // The camera went with the call before, so removing it again reports no change.
    QVERIFY(!t.setCamera("u", true, b));
    QVERIFY(!t.setScreen("u", false, a)); // not watched
    t.watched.insert("u");
    QVERIFY(t.setScreen("u", false, a));
    QVERIFY(t.setScreen("u", false, nullptr)); // no track: removed
    // The null track has already taken the entry out, so nothing is left to remove.
    QVERIFY(!t.removeScreen("u"));
    QVERIFY(!t.removeCamera("nobody"));
}

void RoomWatchingTest::screenSharesArriveOnlyWhileWatched()
{
    RoomFixture f;
    MapRecorder screens;
    screens.sub = f.room.listenRemoteScreenTracks([&screens](const TrackMap& m) { screens.values.append(m); });
    f.connect([](FakeRoom& s) { s.addParticipant(QStringLiteral("a")); });
    succeed(f.room.setWatchedUsers(ids({"a"}), std::nullopt));
    f.settle();
    // last() needs a non-empty list, so this also relies on the listener having received at least
    // one map by now.
    QVERIFY(screens.values.last().isEmpty()); // not sharing yet: nothing changes

    auto share = f.server().publishRemote(QStringLiteral("a"), TrackSource::ScreenShare);
    f.settle();
    // Guards the comparison below: value() gives a default entry for a missing key, which a null
    // track could match.
    QVERIFY(share->track());
    QCOMPARE(screens.values.last().value(QStringLiteral("a")), share->track());

    // An unwatched user's share is unsubscribed as it arrives.
    auto other = f.server().publishRemote(QStringLiteral("b"), TrackSource::ScreenShare);
    f.settle();
    QVERIFY(!other->track());
    QCOMPARE(other->unsubscribeRequests, 1);
    QVERIFY(!screens.values.last().contains(QStringLiteral("b")));
}

void RoomWatchingTest::unwatchingRemovesAndUnsubscribes()
{
    RoomFixture f;
    MapRecorder screens;
    screens.sub = f.room.listenRemoteScreenTracks([&screens](const TrackMap& m) { screens.values.append(m); });
    f.connect();
    succeed(f.room.setWatchedUsers(ids({"a"}), std::nullopt));
    auto share = f.server().publishRemote(QStringLiteral("a"), TrackSource::ScreenShare);
    f.settle();
    QVERIFY(screens.values.last().contains(QStringLiteral("a")));
    succeed(f.room.setWatchedUsers({}, std::nullopt));
    f.settle();
    QVERIFY(screens.values.last().isEmpty());
    // Leaving the map and being unsubscribed are separate effects; a share that only left the map
    // would still be received.
    QVERIFY(!share->track());
    QCOMPARE(f.room.pinnedUserId(), std::nullopt);
}

void RoomWatchingTest::pinFallsBackAndOnlyThePinnedStreamAudioIsReceived()
{
    RoomFixture f;
    f.connect();
    auto audioA = f.server().publishRemote(QStringLiteral("a"), TrackSource::ScreenShareAudio);
    auto audioB = f.server().publishRemote(QStringLiteral("b"), TrackSource::ScreenShareAudio);
    f.settle();
    QVERIFY(!audioA->track() && !audioB->track()); // nothing pinned: unsubscribed on arrival

    // The requested pin is not in the watch set, so a watched user takes its place. ids() returns
    // an unordered QSet, so the expected "a" cannot come from the order written here. Both audio
    // publications were already unsubscribed, so the call itself has to subscribe the pinned one.
    succeed(f.room.setWatchedUsers(ids({"a", "b"}), QStringLiteral("stranger")));
    f.settle();
    QCOMPARE(f.room.pinnedUserId(), std::optional<QString>(QStringLiteral("a")));
    QVERIFY(audioA->track());
    QVERIFY(!audioB->track()); // watched but not pinned

    // The watch set stays the same and only the pin moves, which must drop one audio stream and
    // take up the other.
    succeed(f.room.setWatchedUsers(ids({"a", "b"}), QStringLiteral("b")));
    f.settle();
    QVERIFY(!audioA->track());
    QVERIFY(audioB->track());

    // Pinning "b" has no effect on its own: with nobody watched, its audio is dropped too.
    succeed(f.room.setWatchedUsers({}, QStringLiteral("b")));
    f.settle();
    QVERIFY(!audioB->track());

    // Direct-message calls watch everyone and pin the first listed.
    succeed(f.room.watchScreenShares({QStringLiteral("b"), QStringLiteral("a")}));
    // The order of the list decides here, so "b" wins although the fallback above chose "a".
    QCOMPARE(f.room.pinnedUserId(), std::optional<QString>(QStringLiteral("b")));
}

void RoomWatchingTest::sameWatchSetSubscribesNothingAgain()
{
    RoomFixture f;
    f.connect();
    auto share = f.server().publishRemote(QStringLiteral("a"), TrackSource::ScreenShare);
    f.settle();
    succeed(f.room.setWatchedUsers(ids({"a"}), QStringLiteral("a")));
    const int requests = share->subscribeRequests;
    // The share arrived unwatched, so the single request comes from the first setWatchedUsers
    // call.
    QCOMPARE(requests, 1);
    succeed(f.room.setWatchedUsers(ids({"a"}), QStringLiteral("a")));
    QCOMPARE(share->subscribeRequests, requests);
}

void RoomWatchingTest::camerasFollowMuteAndLeave()
{
    RoomFixture f;
    MapRecorder cameras;
    cameras.sub = f.room.listenRemoteCameraTracks([&cameras](const TrackMap& m) { cameras.values.append(m); });
    f.connect();
    auto cam = f.server().publishRemote(QStringLiteral("a"), TrackSource::Camera);
    f.settle();
    QCOMPARE(cameras.values.last().value(QStringLiteral("a")), cam->track());
    // Muting takes the camera out of the map while its publication stays, so unmuting can bring
    // the entry back without publishing again.
    f.server().setRemoteMuted(QStringLiteral("a"), TrackSource::Camera, true);
    f.settle();
    QVERIFY(!cameras.values.last().contains(QStringLiteral("a")));
    f.server().setRemoteMuted(QStringLiteral("a"), TrackSource::Camera, false);
    f.settle();
    QCOMPARE(cameras.values.last().value(QStringLiteral("a")), cam->track());
    f.server().removeParticipant(QStringLiteral("a"));
    f.settle();
    QVERIFY(cameras.values.last().isEmpty());
}

void RoomWatchingTest::presentSharesAreUnsubscribedAtConnect()
{
    RoomFixture f;
    MapRecorder cameras;
    cameras.sub = f.room.listenRemoteCameraTracks([&cameras](const TrackMap& m) { cameras.values.append(m); });
    std::shared_ptr<FakePublication> share, cam, mutedCam;
    // The callback runs while the room connects, so these publications exist before connect()
    // returns. It fills the locals by reference, and they are read only afterwards.
    f.connect([&](FakeRoom& s) {
        share = s.publishRemote(QStringLiteral("a"), TrackSource::ScreenShare);
        cam = s.publishRemote(QStringLiteral("a"), TrackSource::Camera);
        mutedCam = s.publishRemote(QStringLiteral("b"), TrackSource::Camera, true);
    });
    QVERIFY(!share->track());
    // One comparison covers both cases: the open camera of "a" is listed and the muted one of "b"
    // is not.
    QCOMPARE(cameras.values.last().keys(), QStringList{QStringLiteral("a")});
}

void RoomWatchingTest::listenersStartWithASnapshot()
{
    RoomFixture f;
    f.connect();
    auto cam = f.server().publishRemote(QStringLiteral("a"), TrackSource::Camera);
    f.settle();
    MapRecorder late;
    late.sub = f.room.listenRemoteCameraTracks([&late](const TrackMap& m) { late.values.append(m); });
    f.settle();
    // The camera was published before this listener existed, so the one map it has received is the
    // state at the time of listening.
    QCOMPARE(late.values.size(), 1);
    const TrackMap snapshot = late.values.first();
    f.server().removeParticipant(QStringLiteral("a"));
    f.settle();
    QCOMPARE(snapshot.size(), 1); // a snapshot is not changed by later events
    QVERIFY(late.values.last().isEmpty());
}

// Creates a QCoreApplication without a GUI, which settle() needs to process events.
QTEST_GUILESS_MAIN(RoomWatchingTest)
#include "RoomWatchingTest.moc"
