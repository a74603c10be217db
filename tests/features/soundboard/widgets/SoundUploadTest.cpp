// The upload sheet's model against the local service, the way the sheet runs it: a WAV made here
// is analysed by the service (its real length and levels), trimmed, named, put to the upload
// slot without the bearer token, finalised with the trim, and polled until ready; for a server
// and for the user's own library. Bad files, an upload that breaks halfway, processing that fails
// and processing that never ends each leave the sheet usable with its text and no sound made.

#include "core/api/real/RealApiClient.h"
#include "core/state/Clock.h"
#include "devservice/World.h"
#include "devservice/world/SoundboardData.h"
#include "features/soundboard/widgets/SoundUploadModel.h"
#include "support/SignedInClients.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <cmath>

using namespace ch;
using namespace ch::test;

namespace {

// A mono 8-bit WAV at 8 kHz: `toneMs` of a 440 Hz tone at 80 % level, then `silenceMs` of silence.
QByteArray wav(int toneMs, int silenceMs)
{
    // At this rate a millisecond is eight samples of one byte each, so wav(4000, 4000) holds 64000
    // bytes of sound. wav(0, 0) gives a header with an empty data chunk.
    const int rate = 8000;
    const int tone = rate * toneMs / 1000;
    const int samples = tone + rate * silenceMs / 1000;
    // 8-bit WAV samples are unsigned with 128 as the middle, so filling with 128 makes the part
    // after the tone true silence.
    QByteArray pcm(samples, char(128));
    // An amplitude of 102 out of 127 is the 80 % level. Values stay between 26 and 230 and fit
    // into a byte.
    for (int i = 0; i < tone; ++i)
        pcm[i] = char(128 + int(std::lround(std::sin(2 * M_PI * 440 * i / rate) * 102)));
    QByteArray out("RIFF");
    // Numbers in a RIFF file are little-endian, so they are converted explicitly and do not depend
    // on the machine.
    const auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    const auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    // The RIFF size leaves out its own first eight bytes: of the 44-byte header 36 remain, plus
    // the samples.
    u32(36 + pcm.size());
    out.append("WAVEfmt ");
    // The format chunk is 16 bytes long: PCM, one channel, the sample rate, the bytes per second,
    // the bytes per sample frame and the bits per sample. With one byte per sample, the second and
    // third rate figures are equal.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    out.append("data");
    u32(pcm.size());
    return out + pcm;
}

} // namespace

// Drives the model through its steps: a pick goes from "idle" to "analyzing" and then "form", and
// an upload goes to "processing" and ends in the finished signal or back in "form". The service is
// real enough to measure the clip, store it and count requests, so tests change its settings
// through board() first and read its journal and sounds afterwards. Each test runs on a fresh
// service.
class SoundUploadTest : public QObject {
    Q_OBJECT

    static constexpr int waitMs = SignedInClients::waitMs;
    std::unique_ptr<SignedInClients> signedIn;
    ClientHarness* client = nullptr;
    QString serverId;

    // Returns a reference to the service's live data, so what a test sets here applies to the
    // requests that follow.
    devservice::SoundboardData& board() { return signedIn->service().world().part<devservice::SoundboardData>(); }

    // Makes a new model for one owner. It reaches the client through a pointer to its container,
    // so the model must be gone before cleanup destroys the clients; the tests keep it in a local
    // variable.
    std::unique_ptr<SoundUploadModel> sheet(bool ownLibrary)
    {
        ProviderContainer* c = &client->c();
        SoundUploadModel::Services services;
        // The API is read from the container at each call and not once when the model is made.
        services.api = [c] { return c->read(apiClientProvider)->soundboard(); };
        auto model = std::make_unique<SoundUploadModel>(std::move(services));
        model->setOwnerType(ownLibrary ? QStringLiteral("user") : QStringLiteral("server"));
        if (!ownLibrary)
            model->setServerId(serverId);
        return model;
    }

    // Runs the event loop until the step is seen or the time is up. It suits steps that last, such
    // as "form"; a step that passes quickly could be missed between two looks.
    bool reaches(SoundUploadModel& model, const QString& step)
    {
        return QTest::qWaitFor([&] { return model.step() == step; }, waitMs);
    }

    int soundsNamed(const QString& name)
    {
        // Counts over all owners, so a result of 0 or 1 also rules out a sound stored for the
        // wrong one.
        int n = 0;
        for (const auto& s : board().sounds())
            n += s.name == name;
        return n;
    }

    int requests(const QByteArray& method, const QString& pathPart)
    {
        // The path is matched by a part of it. "/sounds/" with its closing slash finds reads of a
        // single sound but not the request to the list, which ends in "/sounds".
        int n = 0;
        for (const auto& e : signedIn->service().control().journal())
            n += e.method == method && e.path.contains(pathPart);
        return n;
    }

    // Picks the clip, waits for the form, names it and presses upload.
    bool uploadNamed(SoundUploadModel& model, const QByteArray& clip, const QString& name)
    {
        model.pickBytes(clip, QStringLiteral("chirp.wav"), false);
        if (!reaches(model, QStringLiteral("form")))
            return false;
        model.setName(name);
        // upload() changes the step before it returns, so a refused start shows up as false right
        // away.
        model.upload();
        return model.step() == QLatin1String("processing");
    }

private slots:
    void init()
    {
        signedIn = std::make_unique<SignedInClients>();
        client = signedIn->signIn(QStringLiteral("demo"));
        QVERIFY(client && SignedInClients::serversLoaded(*client));
        signedIn->select(*client, QStringLiteral("Corvid Commons"));
        serverId = signedIn->service().serverNamed(QStringLiteral("Corvid Commons")).serverId;
        // The longest clip here, 361 s, is about 2.9 MB. The raised limit lets it through, so that
        // it fails on its length and not on its size.
        board().limits(serverId).maxSoundFileBytes = 10 * 1024 * 1024;
    }
    void cleanup()
    {
        client = nullptr;
        signedIn.reset();
    }

    void uploadsTheTrimmedClipUntilReady_data()
    {
        QTest::addColumn<bool>("ownLibrary");
        QTest::newRow("server sound") << false;
        QTest::newRow("own sound") << true;
    }
    void uploadsTheTrimmedClipUntilReady()
    {
        QFETCH(bool, ownLibrary);
        auto model = sheet(ownLibrary);
        // Drops the requests from signing in, so the searches and counts at the end see only this
        // upload.
        signedIn->service().control().clearJournal();
        model->pickBytes(wav(4000, 4000), QStringLiteral("Chirp.WAV"), false);
        QCOMPARE(model->step(), QStringLiteral("analyzing"));
        QVERIFY(reaches(*model, QStringLiteral("form")));

        // The service measured the clip: 8 s, one peak per 10 ms, loud then silent.
        QCOMPARE(model->durationMs(), qint64(8000));
        const QList<qreal> peaks = model->peaks();
        QCOMPARE(peaks.size(), 800);
        // Peak 100 lies one second into the tone, where the level is about 0.8. Peak 700 is seven
        // seconds in, within the silence, and must be exactly zero.
        QVERIFY2(peaks[100] > 0.7 && peaks[100] <= 0.81, qPrintable(QString::number(peaks[100])));
        QCOMPARE(peaks[700], 0.0);
        // The first five seconds are selected.
        QCOMPARE(model->endFraction(), 0.625);
        QCOMPARE(model->endLabel(), QStringLiteral("00:05.0"));

        // Trim to 1.0 s .. 3.0 s: the start by nudges, the end by a drag on a 800 px track.
        for (int i = 0; i < 10; ++i)
            model->nudgeStart(+1);
        // Ten nudges of 100 ms put the start at 1 s. The drag is 200 of 800 px, a quarter of 8 s,
        // so the end goes from 5 s back to 3 s.
        model->dragEnd(-200, 800);
        QCOMPARE(model->startMs(), qint64(1000));
        QCOMPARE(model->endMs(), qint64(3000));

        // A name of spaces counts as empty. upload() has to refuse by itself as well, so a caller
        // that ignores canUpload starts nothing.
        model->setName(QStringLiteral("   "));
        QVERIFY(!model->canUpload());
        model->upload();
        QCOMPARE(model->step(), QStringLiteral("form"));
        // The spaces around the name must be gone in the message, in the stored sound and in the
        // request.
        model->setName(QStringLiteral("  Chirp "));
        model->setLoudnessDb(1.5);
        // The spy is set up before the upload, so the signal cannot be missed.
        QSignalSpy finished(model.get(), &SoundUploadModel::finished);
        model->upload();
        QCOMPARE(model->step(), QStringLiteral("processing"));
        QVERIFY(finished.wait(waitMs));
        QCOMPARE(finished.first().first().toString(), QStringLiteral("Sound \"Chirp\" is ready!"));

        QCOMPARE(soundsNamed(QStringLiteral("Chirp")), 1);
        for (const auto& s : board().sounds()) {
            if (s.name != QLatin1String("Chirp"))
                continue;
            QCOMPARE(s.ownerType, ownLibrary ? QStringLiteral("user") : QStringLiteral("server"));
            QCOMPARE(s.status, QStringLiteral("ready"));
            // The stored length is that of the trimmed part, 3000 - 1000 ms, and not the 8 s of
            // the file.
            QCOMPARE(s.durationMs, qint64(2000));
        }
        // The file went to the slot untouched, typed by its extension, without the bearer token.
        const auto journal = signedIn->service().control().journal();
        // The journal was copied into a local variable first, because both iterators must come
        // from the same list and stay valid for the checks that follow.
        const auto put = std::find_if(journal.cbegin(), journal.cend(), [](const auto& e) {
            return e.method == "PUT" && e.path.startsWith(QLatin1String("/_uploads/soundboard/"));
        });
        QVERIFY(put != journal.cend());
        QVERIFY(!put->bearer);
        QCOMPARE(put->header("Content-Type"), QByteArray("audio/wav"));
        // The whole clip is sent. The trim travels only as the two times in the later request, and
        // the service applies it.
        QCOMPARE(put->body, wav(4000, 4000));
        const auto created = std::find_if(journal.cbegin(), journal.cend(), [](const auto& e) {
            return e.method == "POST" && e.path.endsWith(QLatin1String("/sounds"));
        });
        QVERIFY(created != journal.cend());
        // A server's sound is created in the name of that server, one for the user's own library
        // under "global".
        QCOMPARE(created->listener, ownLibrary ? QStringLiteral("global") : serverId);
        const QJsonObject body = QJsonDocument::fromJson(created->body).object();
        QCOMPARE(body.value("name").toString(), QStringLiteral("Chirp"));
        QCOMPARE(body.value("trim_start_ms").toInteger(), 1000);
        QCOMPARE(body.value("trim_end_ms").toInteger(), 3000);
        QCOMPARE(body.value("loudness_offset_db").toDouble(), 1.5);
        QVERIFY(!body.contains("media_kind"));
        // Two reads answered "processing", the third "ready".
        QCOMPARE(requests("GET", QStringLiteral("/sounds/")), 3);
    }

    void badClipsReturnToThePick_data()
    {
        QTest::addColumn<QByteArray>("clip");
        QTest::addColumn<bool>("video");
        QTest::addColumn<qint64>("knownLimit");
        QTest::addColumn<QString>("text");
        // The rows cover failures found at different points: bytes that cannot be read, a header
        // without samples, and lengths or sizes above a limit. All must end in the same state,
        // with only the text differing.
        QTest::newRow("not audio") << QByteArray("just some text, not a sound") << false << qint64(0)
                                   << "Processing failed. Try again.";
        QTest::newRow("no samples") << wav(0, 0) << false << qint64(0) << "Processing failed. Try again.";
        QTest::newRow("source over 5 min") << wav(1000, 6 * 60 * 1000) << false << qint64(0)
                                           << "Clip too long (max 5 min source)";
        // The bytes are still a WAV; the video flag is what brings in the shorter limit of 6.5 s.
        QTest::newRow("video over 6.5 s") << wav(7000, 0) << true << qint64(0) << "Video clip too long (max 6.5s)";
        // One second is 8044 bytes, above the limit of 4096. The clip used for the second pick is
        // 4044 bytes and just fits, so the recovery part works for this row too.
        QTest::newRow("too large, limit known") << wav(1000, 0) << false << qint64(4096) << "File too large (max 4 KB)";
    }
    void badClipsReturnToThePick()
    {
        QFETCH(QByteArray, clip);
        QFETCH(bool, video);
        QFETCH(qint64, knownLimit);
        QFETCH(QString, text);
        // The service and the model get the same limit. A row with 0 leaves the service at the
        // limit set in init.
        if (knownLimit > 0)
            board().limits(serverId).maxSoundFileBytes = knownLimit;
        auto model = sheet(false);
        model->setMaxFileBytes(knownLimit);
        model->pickBytes(clip, video ? QStringLiteral("clip.mp4") : QStringLiteral("clip.wav"), video);
        // Waits for the text and not for the step, because "idle" is also the step before the
        // pick. This holds whether the clip is refused at once or after the analysis.
        QVERIFY(QTest::qWaitFor([&] { return !model->errorMessage().isEmpty(); }, waitMs));
        QCOMPARE(model->step(), QStringLiteral("idle"));
        QCOMPARE(model->errorMessage(), text);
        // The sheet takes the next file.
        model->pickBytes(wav(500, 0), QStringLiteral("ok.wav"), false);
        // Picking again clears the old error immediately, before the new clip is analysed.
        QCOMPARE(model->errorMessage(), QString());
        QVERIFY(reaches(*model, QStringLiteral("form")));
        QCOMPARE(model->durationMs(), qint64(500));
    }

    void uploadBrokenHalfwayKeepsTheForm()
    {
        auto model = sheet(false);
        // Only the transfer of the file fails, and only once: the request for a slot before it
        // succeeds, and so does the second try.
        devservice::Fault broken;
        broken.method = "PUT";
        broken.path = QStringLiteral("/_uploads/soundboard/*");
        broken.count = 1;
        broken.reply = devservice::Reply::error(503, QStringLiteral("Storage unavailable"), QStringLiteral("unavailable"));
        signedIn->service().control().injectFault(broken);
        QVERIFY(uploadNamed(*model, wav(1000, 0), QStringLiteral("Halfway")));
        QVERIFY(QTest::qWaitFor([&] { return model->step() == QLatin1String("form"); }, waitMs));
        QCOMPARE(model->errorMessage(), QStringLiteral("Processing failed. Try again."));
        // The sound is created only after the file has arrived, so a broken transfer leaves none
        // behind.
        QCOMPARE(soundsNamed(QStringLiteral("Halfway")), 0);
        // Everything stays for another try, which asks for a new slot and succeeds.
        QCOMPARE(model->name(), QStringLiteral("Halfway"));
        QVERIFY(model->canUpload());
        QSignalSpy finished(model.get(), &SoundUploadModel::finished);
        model->upload();
        QVERIFY(finished.wait(waitMs));
        QCOMPARE(soundsNamed(QStringLiteral("Halfway")), 1);
        // The journal is not cleared in this test, so both tries are counted: one slot each, as
        // the first is not used again.
        QCOMPARE(requests("POST", QStringLiteral("/upload-token")), 2);
    }

    void failedProcessingShowsTheReason()
    {
        // The service's own wording is not shown; the model recognises the reason and puts its
        // fixed text in its place.
        board().processingFailure = QStringLiteral("malware signature found");
        auto model = sheet(false);
        QVERIFY(uploadNamed(*model, wav(1000, 0), QStringLiteral("Sneaky")));
        QVERIFY(QTest::qWaitFor([&] { return model->step() == QLatin1String("form"); }, waitMs));
        QCOMPARE(model->errorMessage(), QStringLiteral("File rejected: virus detected"));
    }

    void pollingGivesUpOnTheSixteenthTick()
    {
        board().processingReads = -1;  // never done
        // Polling runs on this clock and moves only when the test advances it, while requests
        // still take real time. That is why each advance is paired with a wait. It is declared
        // before the model and so outlives it.
        FakeClock clock;
        auto model = sheet(false);
        model->pickBytes(wav(1000, 0), QStringLiteral("slow.wav"), false);
        QVERIFY(reaches(*model, QStringLiteral("form")));
        model->setName(QStringLiteral("Slow"));
        // Clears the requests made so far, so the number of reads equals the number of ticks.
        signedIn->service().control().clearJournal();
        model->upload();
        QVERIFY(QTest::qWaitFor([&] { return soundsNamed(QStringLiteral("Slow")) == 1; }, waitMs));
        // The service has the sound before the client has the answer, and the timer starts only
        // after that. Advancing earlier would lose the first tick.
        QVERIFY(QTest::qWaitFor([&] { return clock.activeTimerCount() > 0; }, waitMs));
        for (int tick = 1; tick <= 15; ++tick) {
            clock.advance(SoundUploadModel::kPollInterval);
            // The read of this tick must reach the service before the clock moves on, or ticks and
            // requests would no longer match one to one.
            QVERIFY2(QTest::qWaitFor([&] { return requests("GET", QStringLiteral("/sounds/")) == tick; }, waitMs),
                     qPrintable(QStringLiteral("tick %1").arg(tick)));
            QCOMPARE(model->step(), QStringLiteral("processing"));
        }
        // The sixteenth tick sends nothing. It ends the wait within advance(), so the step can be
        // checked without running the event loop.
        clock.advance(SoundUploadModel::kPollInterval);
        QCOMPARE(model->step(), QStringLiteral("form"));
        QCOMPARE(model->errorMessage(), QStringLiteral("Processing failed. Try again."));
        // Moves the clock far past further ticks and gives a stray request real time to arrive.
        // The count stays at 15, so the timer has stopped.
        clock.advance(std::chrono::seconds(10));
        QTest::qWait(50);
        QCOMPARE(requests("GET", QStringLiteral("/sounds/")), 15);
    }
};

QTEST_MAIN(SoundUploadTest)
#include "SoundUploadTest.moc"
