// The room wrapper against the in-process fake engine: connection, the derived streams, the
// microphone switch, deafen and volumes.
#include "RoomTestSupport.h"

using namespace ch;
using namespace ch::media;
using namespace ch::test;

// Each test builds its own RoomFixture, gives commands through f.room and plays the server's part
// through f.server(). Where a derived stream is watched, its Recorder is made before connecting so
// that it sees the values from the start. After an event on the fake server, settle() comes before
// the result is read.
class LiveKitVoiceRoomTest : public QObject {
    Q_OBJECT
private slots:
    void roomIsMadeOnceWithTheVoiceOptions();
    void connectPublishesTheMicrophoneMutedAndKeepsTheIdentity();
    void connectFailurePassesThroughWithoutTheToken();
    void rosterFollowsPeopleAndTheLossOfTheRoom();
    void activeSpeakersNeedAnUnmutedLocalPublication();
    void liveMicsCountStreamAudio();
    void connectionQualityOnlyForTheLocalParticipant();
    void muteKeepsCapturingAndTheLevelMeterHearing();
    void levelMeterFollowsAReplacedMicrophone();
    void deafenStopsEveryAudioTrackAndUndeafenRestoresVolumes();
    void storedVolumeReachesLaterTracks();
    void screenShareVolumeIsNotStored();
    void permissionGrantEnablesTheMicrophone();
    void disconnectResetsTheSession();
};

void LiveKitVoiceRoomTest::roomIsMadeOnceWithTheVoiceOptions()
{
    RoomFixture f;
    // These are the options the engine side received when the room was made, read before any
    // connect.
    const RoomOptions o = f.server().options;
    QCOMPARE(o.camera.width, 1280);
    QCOMPARE(o.camera.fps, 30);
    QCOMPARE(o.camera.maxBitrate, 1'700'000);
    QCOMPARE(o.screenShare.width, 1920);
    QCOMPARE(o.screenShare.fps, 15);
    QCOMPARE(o.screenShare.maxBitrate, 2'500'000);
    QVERIFY(!o.screenShare.captureAudio);
    QVERIFY(o.microphone.echoCancellation && o.microphone.noiseSuppression && o.microphone.autoGainControl);
    QVERIFY(!o.microphone.highPassFilter);
    // Capturing while muted is what the level meter test further down depends on.
    QVERIFY(o.microphone.typingNoiseDetection && o.microphone.keepCapturingWhileMuted);
    QCOMPARE(o.videoPublish.codec, QStringLiteral("vp8"));
    QVERIFY(o.videoPublish.simulcast);
    QCOMPARE(o.videoPublish.backupCodec, QStringLiteral("vp8"));
    QVERIFY(o.audioPublish.dtx && o.audioPublish.red && !o.audioPublish.preConnectBuffer);
    QVERIFY(!o.dynacast);

    // lastRoom would point to another object if a second room were made, so the same pointer after
    // reconnecting, together with two connects counted on it, shows the reuse.
    FakeRoom* first = f.engine.lastRoom;
    f.connect();
    succeed(f.room.disconnect());
    f.connect();
    QCOMPARE(f.engine.lastRoom, first);
    QCOMPARE(first->connects, 2);
}

void LiveKitVoiceRoomTest::connectPublishesTheMicrophoneMutedAndKeepsTheIdentity()
{
    RoomFixture f;
    // Set on the fake before connecting, so the wrapper can learn this identity only from the
    // room.
    f.server().localIdentity = QStringLiteral("u1");
    LogCapture log(QStringLiteral("[voice]"));
    f.connect();
    QCOMPARE(f.room.localIdentity(), QStringLiteral("u1"));
    QVERIFY(log.all().contains(QStringLiteral("[voice] room.connect OK — localId=u1")));
    QVERIFY(!log.all().contains(QStringLiteral("secret.jwt.token")));
    auto mic = f.mic();
    QVERIFY(mic);
    // Published, capturing, but muted until the session decides.
    QVERIFY(mic->muted);
    QVERIFY(!mic->stopped);
    // The mute is checked on the track and on its publication, since other participants are told
    // through the latter.
    QVERIFY(f.server().local()->publication(TrackSource::Microphone)->isMuted());

    succeed(f.room.setMicrophoneEnabled(true));
    QVERIFY(!f.mic()->muted);
    // Enabling has to unmute the publication made at connect; publishing again would leave two.
    QCOMPARE(f.server().local()->pubs.size(), 1);
}

void LiveKitVoiceRoomTest::connectFailurePassesThroughWithoutTheToken()
{
    RoomFixture f;
    // Here the engine's own error text carries a token inside an address, so cleaning only the
    // wrapper's own words would not be enough.
    f.server().connectFailure = QStringLiteral("could not reach ws://host/rtc?access_token=eyJhbGciOi.eyJzdWIiOiJ1MSJ9.c2ln: refused");
    LogCapture log(QStringLiteral("[voice]"));
    const auto out = runToEnd(f.room.connect(QStringLiteral("ws://host/room?token=abc"), QStringLiteral("eyJhbGciOi.eyJzdWIiOiJ1MSJ9.c2ln")));
    QVERIFY(!out.ok());
    // The cause of the failure has to survive the removal of the token.
    QVERIFY(out.errorText().contains(QStringLiteral("refused")));
    QVERIFY(log.all().contains(QStringLiteral("[voice] room.connect FAILED: ")));
    // Only the middle part of the token is searched for, so a copy cut short at either end is
    // still noticed.
    QVERIFY(!log.all().contains(QStringLiteral("eyJzdWIiOiJ1MSJ9")));
    QVERIFY(!log.all().contains(QStringLiteral("token=abc")));
    QVERIFY(!f.room.isConnected());
}

void LiveKitVoiceRoomTest::rosterFollowsPeopleAndTheLossOfTheRoom()
{
    RoomFixture f;
    // Made before connecting, so the recorder also holds the first roster.
    Recorder roster(f.room.roster());
    Recorder lost(f.room.onUnexpectedDisconnect());
    f.connect([](FakeRoom& s) { s.addParticipant(QStringLiteral("a")); });
    // People already in the room at connect must be listed by the time f.connect returns, together
    // with the local participant.
    QCOMPARE(roster.last(), ids({"me", "a"}));
    f.server().addParticipant(QStringLiteral("b"));
    f.settle();
    QCOMPARE(roster.last(), ids({"me", "a", "b"}));
    f.server().removeParticipant(QStringLiteral("a"));
    f.settle();
    QCOMPARE(roster.last(), ids({"me", "b"}));
    // The getter and the last value of the stream must agree.
    QCOMPARE(f.room.currentRoster(), ids({"me", "b"}));

    // The room is lost here without a call to disconnect(). Exactly one loss is reported and the
    // roster is emptied.
    f.server().dropRoom();
    f.settle();
    QCOMPARE(lost.values.size(), 1);
    QVERIFY(roster.last().isEmpty());
}

void LiveKitVoiceRoomTest::activeSpeakersNeedAnUnmutedLocalPublication()
{
    RoomFixture f;
    Recorder speakers(f.room.activeSpeakers());
    f.connect([](FakeRoom& s) { s.addParticipant(QStringLiteral("a")); });
    f.server().setSpeakers({QStringLiteral("a")});
    f.settle();
    QCOMPARE(speakers.last(), ids({"a"}));
    // Speaking while the only microphone publication is muted does not count.
    f.server().setLocalSpeaking(true);
    f.settle();
    // The local participant is left out because the microphone was published muted at connect.
    QCOMPARE(speakers.last(), ids({"a"}));
    succeed(f.room.setMicrophoneEnabled(true));
    // The speaking state is sent again after unmuting, so the test does not demand that unmuting
    // alone adds the local participant.
    f.server().setLocalSpeaking(true);
    f.settle();
    QCOMPARE(speakers.last(), ids({"me", "a"}));
    f.server().setLocalSpeaking(false);
    f.settle();
    QCOMPARE(speakers.last(), ids({"a"}));
}

void LiveKitVoiceRoomTest::liveMicsCountStreamAudio()
{
    RoomFixture f;
    Recorder mics(f.room.liveMics());
    f.connect();
    f.server().publishRemote(QStringLiteral("a"), TrackSource::Microphone, /*muted=*/true);
    f.server().publishRemote(QStringLiteral("b"), TrackSource::Microphone, true);
    f.server().publishRemote(QStringLiteral("b"), TrackSource::ScreenShareAudio, false);
    f.settle();
    // b counts although the microphone is muted, because the audio of the screen share is live. a
    // has just a muted microphone and does not count.
    QCOMPARE(mics.last(), ids({"b"}));
    f.server().setRemoteMuted(QStringLiteral("a"), TrackSource::Microphone, false);
    f.settle();
    QCOMPARE(mics.last(), ids({"a", "b"}));
    succeed(f.room.setMicrophoneEnabled(true));
    f.settle();
    QCOMPARE(mics.last(), ids({"me", "a", "b"}));
}

void LiveKitVoiceRoomTest::connectionQualityOnlyForTheLocalParticipant()
{
    RoomFixture f;
    Recorder quality(f.room.connectionQuality());
    f.connect([](FakeRoom& s) { s.addParticipant(QStringLiteral("a")); });
    f.server().setQuality(QStringLiteral("a"), ConnectionQuality::Poor);
    f.server().setQuality(QStringLiteral("me"), ConnectionQuality::Excellent);
    f.server().setQuality(QStringLiteral("me"), ConnectionQuality::Lost);
    f.settle();
    // The whole list is compared, not just the last value: a third entry would mean that the
    // report about a had slipped through.
    QCOMPARE(quality.values, (QList<QString>{QStringLiteral("excellent"), QStringLiteral("lost")}));
}

void LiveKitVoiceRoomTest::muteKeepsCapturingAndTheLevelMeterHearing()
{
    RoomFixture f;
    Recorder level(f.room.localAudioLevel());
    f.connect();
    succeed(f.room.setMicrophoneEnabled(true));
    // Switched on first and then off, so the muted state comes from the switch and not from the
    // initial publication.
    succeed(f.room.setMicrophoneEnabled(false));
    auto mic = f.mic();
    QVERIFY(mic->muted);
    // Muting must not stop the track, or the meter would have nothing left to measure.
    QVERIFY(!mic->stopped);
    QCOMPARE(mic->meterBars, 7);
    QVERIFY(mic->meter() && mic->meter()->running);
    // The loudest number in the list wins and the text entry is skipped, giving 0.7. The next list
    // is limited from 1.8 to 1.0, and the empty one gives 0.0.
    emit mic->meter()->levels({0.2, QStringLiteral("x"), 0.7, 0.1});
    emit mic->meter()->levels({1.8});
    emit mic->meter()->levels({});
    f.settle();
    QCOMPARE(level.values, (QList<double>{0.7, 1.0, 0.0}));
}

void LiveKitVoiceRoomTest::levelMeterFollowsAReplacedMicrophone()
{
    RoomFixture f;
    Recorder level(f.room.localAudioLevel());
    f.connect();
    auto first = f.mic();
    // QPointer becomes null when its object is deleted, so the end of the old meter can be checked
    // without touching freed memory.
    QPointer<FakeLevelMeter> firstMeter = first->meter();
    // Applying the audio settings is what replaces the microphone here: a new track appears, the
    // old one is stopped and the meter has to move over.
    succeed(f.room.applyAudioSettings(VoiceSettings{}, ChannelVoiceConfig::defaults(), true));
    f.settle();
    auto second = f.mic();
    QVERIFY(second && second != first);
    QVERIFY(first->stopped);
    QVERIFY(firstMeter.isNull());
    QVERIFY(second->meter() && second->meter()->running);
    emit second->meter()->levels({0.4});
    f.settle();
    QCOMPARE(level.last(), 0.4);
}

void LiveKitVoiceRoomTest::deafenStopsEveryAudioTrackAndUndeafenRestoresVolumes()
{
    RoomFixture f;
    f.connect();
    auto mic = f.server().publishRemote(QStringLiteral("a"), TrackSource::Microphone);
    auto stream = f.server().publishRemote(QStringLiteral("a"), TrackSource::ScreenShareAudio);
    f.settle();
    // Both tests that read the track of the stream audio first make its owner a watched user.
    succeed(f.room.setWatchedUsers(ids({"a"}), QStringLiteral("a")));
    f.settle();
    // Above the normal 1.0, so a volume that was merely reset after undeafening would be noticed.
    succeed(f.room.setParticipantVolume(QStringLiteral("a"), 1.5));
    succeed(f.room.setDeafened(true));
    // The same track objects are examined again after undeafening, so playback has to resume on
    // them.
    auto micTrack = std::dynamic_pointer_cast<FakeRemoteTrack>(mic->track());
    auto streamTrack = std::dynamic_pointer_cast<FakeRemoteTrack>(stream->track());
    QVERIFY(micTrack && streamTrack);
    QVERIFY(!micTrack->playing);
    QVERIFY(!streamTrack->playing);
    // A track arriving while deafened is stopped as it comes.
    auto late = f.server().publishRemote(QStringLiteral("b"), TrackSource::Microphone);
    f.settle();
    // Deafening is a lasting state and not a single pass over the tracks present when it was
    // switched on.
    QVERIFY(!std::dynamic_pointer_cast<FakeRemoteTrack>(late->track())->playing);

    succeed(f.room.setDeafened(false));
    QVERIFY(micTrack->playing && streamTrack->playing);
    QCOMPARE(micTrack->volume, 1.5);
    QCOMPARE(streamTrack->volume, 1.5);
}

void LiveKitVoiceRoomTest::storedVolumeReachesLaterTracks()
{
    RoomFixture f;
    f.connect();
    // No participant of this name has published yet, so the volume has to be kept by identity
    // until a track appears.
    succeed(f.room.setParticipantVolume(QStringLiteral("late"), 0.25));
    succeed(f.room.setParticipantVolume(QStringLiteral("reset"), 0.5));
    // Setting 1.0 removes the stored entry, as that is the normal volume: reset goes from 0.5 to
    // 1.0 and only late is left in the map.
    succeed(f.room.setParticipantVolume(QStringLiteral("reset"), 1.0));
    QCOMPARE(f.room.participantVolumes(), (QMap<QString, double>{{QStringLiteral("late"), 0.25}}));
    auto pub = f.server().publishRemote(QStringLiteral("late"), TrackSource::Microphone);
    f.settle();
    QCOMPARE(std::dynamic_pointer_cast<FakeRemoteTrack>(pub->track())->volume, 0.25);
    // Volumes survive a disconnect.
    succeed(f.room.disconnect());
    // Unlike the deafened state, which a disconnect clears.
    QCOMPARE(f.room.participantVolumes().value(QStringLiteral("late")), 0.25);
}

void LiveKitVoiceRoomTest::screenShareVolumeIsNotStored()
{
    RoomFixture f;
    f.connect();
    auto mic = f.server().publishRemote(QStringLiteral("a"), TrackSource::Microphone);
    auto stream = f.server().publishRemote(QStringLiteral("a"), TrackSource::ScreenShareAudio);
    f.settle();
    succeed(f.room.setWatchedUsers(ids({"a"}), QStringLiteral("a")));
    f.settle();
    succeed(f.room.setScreenShareVolume(QStringLiteral("a"), 0.3));
    QCOMPARE(std::dynamic_pointer_cast<FakeRemoteTrack>(stream->track())->volume, 0.3);
    // The two volumes are separate at this point: the stream is at 0.3 while the microphone of the
    // same person stays at 1.0.
    QCOMPARE(std::dynamic_pointer_cast<FakeRemoteTrack>(mic->track())->volume, 1.0);
    QVERIFY(f.room.participantVolumes().isEmpty());
    succeed(f.room.setParticipantVolume(QStringLiteral("a"), 0.8));
    // A participant volume covers all audio tracks of that person, so 0.8 replaces the 0.3 set for
    // the stream alone.
    QCOMPARE(std::dynamic_pointer_cast<FakeRemoteTrack>(stream->track())->volume, 0.8);
}

void LiveKitVoiceRoomTest::permissionGrantEnablesTheMicrophone()
{
    RoomFixture f;
    f.connect();
    auto local = f.server().local();
    // Starting from a refusal makes the later permissions a real change.
    f.server().setLocalPermissions({false, {}});
    f.settle();
    QVERIFY(f.mic()->muted);
    f.server().setLocalPermissions({true, {TrackSource::Camera}});
    f.settle();
    QVERIFY(f.mic()->muted); // still no microphone among the allowed sources
    f.server().setLocalPermissions({true, {TrackSource::Camera, TrackSource::Microphone}});
    f.settle();
    // No call to setMicrophoneEnabled comes before this: the grant that includes the microphone is
    // enough to unmute it.
    QVERIFY(!f.mic()->muted);
}

void LiveKitVoiceRoomTest::disconnectResetsTheSession()
{
    RoomFixture f;
    Recorder speakers(f.room.activeSpeakers());
    Recorder cameraTrack(f.room.localCameraTrack());
    f.connect([](FakeRoom& s) { s.addParticipant(QStringLiteral("a")); });
    succeed(f.room.setDeafened(true));
    succeed(f.room.setCameraEnabled(true));
    QVERIFY(f.server().local()->publication(TrackSource::Camera));
    // Taken before the disconnect so that the final state of both can still be read afterwards.
    auto local = f.server().local();
    auto mic = f.mic();
    succeed(f.room.disconnect());
    f.settle();
    QVERIFY(!f.room.deafened());
    QVERIFY(!local->publication(TrackSource::Camera)); // unpublished before leaving
    // The meter has to be released along with the microphone it listens to.
    QVERIFY(!mic->meter());
    // The stream ends on null, which tells a listener showing the camera preview to let go of the
    // old track.
    QCOMPARE(cameraTrack.last(), nullptr);
    QCOMPARE(f.server().disconnects, 1);
    // Counted after settling, so values sent by the disconnect itself are already included and
    // only a later event could raise the number.
    const int before = speakers.values.size();
    // Handlers are gone: events of the old room reach nobody.
    emit f.server().activeSpeakersChanged({QStringLiteral("a")});
    f.settle();
    QCOMPARE(speakers.values.size(), before);
}

QTEST_GUILESS_MAIN(LiveKitVoiceRoomTest)
#include "LiveKitVoiceRoomTest.moc"
