// The voice message bar's flow over a scripted recorder: a refused microphone, start failures,
// the level dot, the time left, the stop at the limit, a double stop, re-recording, discarding,
// and sending through the conversation's upload pipeline against the local service.
#include "features/chat/VoiceMessageBarModel.h"

#include "support/ClientHarness.h"

#include "core/servers/ServerState.h"
#include "devservice/world/MessageData.h"
#include "features/common/AttachmentUploads.h"

#include <QSignalSpy>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// What the bar asked of its recorder.
struct Script {
    // Set by a test before `begin()`; the recorder reads both at the time of the call.
    bool permission = true;
    bool failStart = false;
    // Counted here and not in the recorder, because the model owns the recorder and may destroy it
    // before a test looks at the counts.
    int starts = 0;
    int stops = 0;
    int cancels = 0;
    int disposes = 0;
};

// Stands in for the microphone. No method awaits anything, so each one finishes or throws without
// suspending, and a test controls the outcome through the shared script.
class ScriptedRecorder final : public VoiceRecorder {
public:
    explicit ScriptedRecorder(std::shared_ptr<Script> script) : script_(std::move(script)) {}
    QCoro::Task<bool> hasPermission() override { co_return script_->permission; }
    QCoro::Task<void> start() override
    {
        // Counted before the throw, so a failed start still shows as one attempt.
        ++script_->starts;
        if (script_->failStart)
            throw VoiceRecorderError(QStringLiteral("no microphone"));
        co_return;
    }
    QCoro::Task<VoiceRecording> stop() override
    {
        ++script_->stops;
        // The length is fixed at 1500 ms however long the test really recorded, which lets the
        // preview text and the stored duration be compared exactly.
        co_return VoiceRecording{QByteArray(3000, 'a'), QStringLiteral("audio/mp4"), 1500};
    }
    QCoro::Task<void> cancel() override
    {
        ++script_->cancels;
        co_return;
    }
    QCoro::Task<void> dispose() override
    {
        ++script_->disposes;
        co_return;
    }
    // Lets a test emit the level signal by hand, with values out of range too.
    void level(double v) { emit amplitude(v); }

private:
    std::shared_ptr<Script> script_;
};

// A model wired to a scripted recorder, with a spy on its closing signal. The spy is built from
// the model, so it must be declared after it. The factory captures `this`, so a Bar has to stay
// where it was constructed.
struct Bar {
    std::shared_ptr<Script> script = std::make_shared<Script>();
    // Not owned. Null until the model asks the factory for a recorder, then the latest one made;
    // it dangles once the model lets that recorder go.
    ScriptedRecorder* recorder = nullptr;
    std::unique_ptr<VoiceMessageBarModel> model = std::make_unique<VoiceMessageBarModel>();
    std::unique_ptr<QSignalSpy> finished = std::make_unique<QSignalSpy>(model.get(), &VoiceMessageBarModel::finished);

    explicit Bar(int maxMs = 60000)
    {
        model->setProperty("maxMs", maxMs);
        model->setRecorderFactory([this]() -> std::unique_ptr<VoiceRecorder> {
            auto r = std::make_unique<ScriptedRecorder>(script);
            recorder = r.get();
            return r;
        });
    }
};

} // namespace

class VoiceMessageBarTest : public QObject {
    Q_OBJECT

private slots:
    void timeTexts_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        // Seconds are cut, not rounded: 7400 ms gives 7. 725000 ms is 725 s, that is 12 × 60 + 5,
        // and a negative time counts as zero.
        QTest::newRow("seven seconds") << qint64(7400) << "0:07";
        QTest::newRow("a minute") << qint64(60000) << "1:00";
        QTest::newRow("twelve minutes") << qint64(725000) << "12:05";
        QTest::newRow("negative") << qint64(-5) << "0:00";
    }
    void timeTexts()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(VoiceMessageBarModel::formatTime(ms), text);
    }

    void refusedMicrophoneNeverRecords()
    {
        Bar bar;
        bar.script->permission = false;
        bar.model->begin();
        QTRY_COMPARE(bar.finished->count(), 1);
        // The signal's first argument tells whether something was sent; false means the bar closed
        // with nothing to post.
        QCOMPARE(bar.finished->at(0).at(0).toBool(), false);
        QCOMPARE(bar.script->starts, 0);
        // The recorder was made just to ask for permission, and must be released even though it
        // never started.
        QCOMPARE(bar.script->disposes, 1);
        QCOMPARE(bar.model->phase(), QStringLiteral("asking"));
    }

    void failedStartCloses()
    {
        Bar bar;
        bar.script->failStart = true;
        bar.model->begin();
        QTRY_COMPARE(bar.finished->count(), 1);
        QCOMPARE(bar.script->starts, 1);
        QVERIFY(!bar.model->result());
    }

    void recordsWithLevelAndStopsOnce()
    {
        Bar bar;
        bar.model->begin();
        QTRY_COMPARE(bar.model->phase(), QStringLiteral("recording"));
        // The dot rests at 0.3 and the level fills the remaining 0.7: a level of 0.5 gives 0.3 +
        // 0.7 × 0.5 = 0.65, and 1.0 gives 1.0.
        QCOMPARE(bar.model->pulse(), 0.3);
        QCOMPARE(bar.model->remainingText(), QStringLiteral("-1:00"));
        QVERIFY(!bar.model->remainingUrgent());
        bar.recorder->level(1.0);
        QCOMPARE(bar.model->pulse(), 1.0);
        bar.recorder->level(2.0);  // clamped
        QCOMPARE(bar.model->pulse(), 1.0);
        bar.recorder->level(0.5);
        QCOMPARE(bar.model->pulse(), 0.65);
        bar.model->stop();
        // Comes before the event loop runs again, as a double tap would; the recorder must be
        // asked to stop once only.
        bar.model->stop();
        QTRY_COMPARE(bar.model->phase(), QStringLiteral("preview"));
        QCOMPARE(bar.script->stops, 1);
        QCOMPARE(bar.model->durationText(), QStringLiteral("0:01"));
        // Stopping leads to the preview and leaves the bar open; sending or discarding is what
        // closes it.
        QCOMPARE(bar.finished->count(), 0);
    }

    void stopsByItselfAtTheLimit()
    {
        // A limit of one second, run on the real clock, keeps the test short and puts the whole
        // recording in the urgent stretch.
        Bar bar(1000);
        bar.model->begin();
        QTRY_COMPARE(bar.model->phase(), QStringLiteral("recording"));
        QVERIFY(bar.model->remainingUrgent());
        QTRY_COMPARE_WITH_TIMEOUT(bar.model->phase(), QStringLiteral("preview"), 3000);
        QCOMPARE(bar.script->stops, 1);
        QCOMPARE(bar.model->remainingText(), QStringLiteral("-0:00"));
    }

    void reRecordStartsAfreshAndDiscardCancels()
    {
        Bar bar;
        bar.model->begin();
        QTRY_COMPARE(bar.model->phase(), QStringLiteral("recording"));
        bar.model->stop();
        QTRY_COMPARE(bar.model->phase(), QStringLiteral("preview"));
        bar.model->reRecord();
        // Checked without waiting: the old recording and its elapsed time must be gone as soon as
        // `reRecord()` returns, before the second recording starts.
        QVERIFY(!bar.model->result());
        QCOMPARE(bar.model->elapsedText(), QStringLiteral("0:00"));
        QTRY_COMPARE(bar.model->phase(), QStringLiteral("recording"));
        QCOMPARE(bar.script->starts, 2);
        bar.model->cancel();
        QTRY_COMPARE(bar.finished->count(), 1);
        QCOMPARE(bar.finished->at(0).at(0).toBool(), false);
        QCOMPARE(bar.script->cancels, 1);
        // Sending after a discard sends nothing.
        bar.model->send();
        // No wait is needed, since an accepted `send()` emits the signal before it returns, as the
        // next test shows.
        QCOMPARE(bar.finished->count(), 1);
    }

    void sendClosesAtOnceAndPostsTheRecording()
    {
        DevServiceFixture service;
        ClientHarness client(service);
        QVERIFY(client.signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
        // The server list arrives after the sign-in, and a server can be selected only once it is
        // there.
        QTRY_VERIFY_WITH_TIMEOUT(!client.c().read(serverProvider).servers.isEmpty(), 10000);
        const devservice::CommunityServer& server = service.world().servers().front();
        client.c().read(serverProvider.notifier()).selectServer(server.serverId);
        QString channelId;
        for (const devservice::Channel& ch : server.channels)
            if (ch.type == QLatin1String("text") && channelId.isEmpty())
                channelId = ch.channelId;
        auto& messages = service.world().part<devservice::MessageData>();
        // The channel may already hold messages of the demo world, so the test looks for one more
        // than before.
        const qsizetype before = messages.messages(channelId).size();

        Bar bar;
        // The container and both ids are set before recording, because the send needs them to find
        // the conversation's upload pipeline.
        bar.model->setContainer(&client.c());
        bar.model->setProperty("serverId", server.serverId);
        bar.model->setProperty("channelId", channelId);
        bar.model->begin();
        QTRY_COMPARE(bar.model->phase(), QStringLiteral("recording"));
        bar.model->stop();
        QTRY_COMPARE(bar.model->phase(), QStringLiteral("preview"));
        bar.model->send();
        // Compared at once, not with a retry: the bar closes before the upload has finished.
        QCOMPARE(bar.finished->count(), 1);
        QCOMPARE(bar.finished->at(0).at(0).toBool(), true);
        // From here `bar.recorder` must not be used. The upload has to live in the client's
        // container, not in the model, or the message would never arrive.
        bar.model.reset();  // the composer drops the bar; the sending goes on
        QTRY_COMPARE_WITH_TIMEOUT(messages.messages(channelId).size(), before + 1, 20000);
        const devservice::StoredMessage& sent = messages.messages(channelId).constLast();
        // A voice message has no text; the recording is its single attachment.
        QCOMPARE(sent.content, QString());
        QCOMPARE(sent.attachmentIds.size(), 1);
        const devservice::StoredAttachment* a = messages.attachment(sent.attachmentIds.first());
        QVERIFY(a);
        QCOMPARE(a->kind, QStringLiteral("voice"));
        // The recorder's own 1500 ms must come through the upload unchanged, not a time measured
        // by the bar.
        QCOMPARE(a->durationMs, std::optional<qint64>(1500));
        // The sent entry left the tray.
        QTRY_VERIFY(client.c().read(attachmentUploadProvider(UploadTarget{channelId, false})).isEmpty());
    }
};

QTEST_MAIN(VoiceMessageBarTest)
#include "VoiceMessageBarTest.moc"
