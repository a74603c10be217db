// The soundboard area against the local service: what each operation sends and to which backend,
// the content type of clip uploads, the answer rules of the small records, and a whole upload,
// finalise, play round on the service.

#include "core/api/EndpointTestSupport.h"

#include "devservice/world/SoundboardData.h"
#include "devservice/world/VoiceData.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>


using namespace ch;
using namespace ch::test;

namespace {

// Request builders and a table of expected wire forms feed a test class, which hands the table to
// its EndpointTest base and adds slots of its own. Those slots share the inherited service and
// client: one reads the service's journal of requests, one scripts raw JSON answers before calling
// an operation, and two work on data the service really holds. Calls pass through runToEnd, whose
// outcome holds a value or an error and is checked before later steps use it. In the upload round
// the order is fixed, since later calls need the key, id or state that earlier ones left.
SoundboardFinalizeRequest finalizeRequest(bool withExtras)
{
    SoundboardFinalizeRequest r;
    r.stagingKey = QStringLiteral("k1");
    r.name = QStringLiteral("Caw");
    r.emoji = QStringLiteral("e");
    // Zero is a real value here: the table expects "trim_start_ms":0 in the body, so it must not
    // be dropped as if it were unset.
    r.trimStartMs = 0;
    r.trimEndMs = 500;
    r.loudnessOffsetDb = -1.5;
    r.ownerType = QStringLiteral("server");
    // Without extras both fields stay unset and the expected body has no key for them, not even a
    // null. With extras they follow owner_type, and the config object is nested as
    // "config":{"n":3}.
    if (withExtras) {
        r.animation = SoundboardAnimationRequest{QStringLiteral("confetti"), QJsonObject{{QStringLiteral("n"), 3}}};
        r.mediaKind = QStringLiteral("video");
    }
    return r;
}

// Sets the id and nothing else, so the expected body {"sound_id":"s1"} also proves that unset
// fields leave no key behind.
SoundboardPlayRequest playServerSound()
{
    SoundboardPlayRequest r;
    r.soundId = QStringLiteral("s1");
    return r;
}

// Leaves soundId unset, because a combo is addressed by combo_id in its place and the body must
// hold that key alone.
SoundboardPlayRequest playCombo()
{
    SoundboardPlayRequest r;
    r.comboId = QStringLiteral("k1");
    return r;
}

// The counterpart of playServerSound: the same id, but with the address, name, emoji, hash and
// volume sent along, so the body describes the sound in full.
SoundboardPlayRequest playOwnSound()
{
    SoundboardPlayRequest r;
    r.soundId = QStringLiteral("s1");
    r.externalUrl = QStringLiteral("https://cdn/x");
    r.name = QStringLiteral("N");
    r.emoji = QStringLiteral("E");
    r.contentHash = QStringLiteral("ab");
    r.volume = 2.0;
    // The absent config must vanish from the body, which ends in
    // "animation":{"animation_type":"shake"}. The finalise request with extras covers the case
    // where a config is present.
    r.animation = SoundboardAnimationRequest{QStringLiteral("shake"), std::nullopt};
    return r;
}

// The one field set is false on purpose. A patch has to tell "set to false" from "not set", so the
// body must be {"entrance_sounds_enabled":false} and not an empty object.
SoundboardSettingsPatch oneSwitch()
{
    SoundboardSettingsPatch p;
    p.entranceSoundsEnabled = false;
    return p;
}

// Fills the five settings that the full patch row expects. The two numbers differ, 3 and 4096, so
// a swap of their keys would show in the body.
SoundboardSettingsPatch everySetting()
{
    SoundboardSettingsPatch p;
    p.enabled = true;
    p.maxPlaysPer10s = 3;
    p.entranceSoundsEnabled = false;
    p.superAnimationsEnabled = true;
    p.maxSoundFileBytes = 4096;
    return p;
}

// Shared by the server and the user patch rows, which therefore expect the same body and differ in
// path and backend.
SoundboardPatchSoundRequest renamed()
{
    SoundboardPatchSoundRequest r;
    r.name = QStringLiteral("New");
    r.volume = 0.5;
    return r;
}

// The middle member is the enabled flag, fixed to true for each caller. Passing std::nullopt as
// the sound drops the sound_id key, giving {"enabled":true,"global":false} when global is false.
SoundboardEntranceRequest entrance(std::optional<QString> soundId, bool global)
{
    return SoundboardEntranceRequest{std::move(soundId), true, global};
}

// Puts s2 before s1 so that the row can tell list order from an order sorted by id. The entries
// are built through fromJson, from the same keys that the request must write back.
QList<SoundboardFavoriteEntry> favorites()
{
    QJsonObject a{{QStringLiteral("sound_id"), QStringLiteral("s2")}, {QStringLiteral("position"), 0}};
    QJsonObject b{{QStringLiteral("sound_id"), QStringLiteral("s1")}, {QStringLiteral("position"), 1}};
    return {SoundboardFavoriteEntry::fromJson(a), SoundboardFavoriteEntry::fromJson(b)};
}

// A row holds a label, the call, the HTTP method, the backend ("cs" or "global"), the path, a
// field that is empty throughout this table, and the expected body. The list is a function-local
// static, built on the first call, so the returned reference stays valid for later use.
const QList<WireCase>& wireCases()
{
    // The path does not reveal the backend: putFavorites goes to /api/v1/users/me/... on "cs",
    // while getUserSounds uses the same prefix on "global". The last row checks escaping: the id
    // a/b#c must travel as a%2Fb%23c, because a bare slash would add a path segment and a bare #
    // would start a fragment.
    static const QList<WireCase> cases{
        {"getSoundboardLibrary", OP(soundboard, getSoundboardLibrary(QStringLiteral("v1"))), "GET", "cs",
         "/api/v1/servers/v1/soundboard", "", ""},
        {"getSoundboardSettings", OP(soundboard, getSoundboardSettings(QStringLiteral("v1"))), "GET", "cs",
         "/api/v1/servers/v1/soundboard/settings", "", ""},
        {"patchSoundboardSettings with one switch", OP(soundboard, patchSoundboardSettings(QStringLiteral("v1"), oneSwitch())),
         "PATCH", "cs", "/api/v1/servers/v1/soundboard/settings", "", "{\"entrance_sounds_enabled\":false}"},
        {"patchSoundboardSettings with all", OP(soundboard, patchSoundboardSettings(QStringLiteral("v1"), everySetting())),
         "PATCH", "cs", "/api/v1/servers/v1/soundboard/settings", "",
         "{\"enabled\":true,\"max_plays_per_10s\":3,\"entrance_sounds_enabled\":false,\"super_animations_enabled\":true,"
         "\"max_sound_file_bytes\":4096}"},
        {"getEntrance", OP(soundboard, getEntrance(QStringLiteral("v1"))), "GET", "cs",
         "/api/v1/servers/v1/soundboard/entrance", "", ""},
        {"putEntrance", OP(soundboard, putEntrance(QStringLiteral("v1"), entrance(QStringLiteral("s1"), true))), "PUT", "cs",
         "/api/v1/servers/v1/soundboard/entrance", "", "{\"sound_id\":\"s1\",\"enabled\":true,\"global\":true}"},
        {"getSoundboardUploadToken", OP(soundboard, getSoundboardUploadToken(QStringLiteral("v1"))), "POST", "cs",
         "/api/v1/servers/v1/soundboard/upload-token", "", ""},
        {"finalizeSound", OP(soundboard, finalizeSound(QStringLiteral("v1"), finalizeRequest(false))), "POST", "cs",
         "/api/v1/servers/v1/soundboard/sounds", "",
         "{\"staging_key\":\"k1\",\"name\":\"Caw\",\"emoji\":\"e\",\"trim_start_ms\":0,\"trim_end_ms\":500,"
         "\"loudness_offset_db\":-1.5,\"owner_type\":\"server\"}"},
        {"finalizeSound with animation and media kind", OP(soundboard, finalizeSound(QStringLiteral("v1"), finalizeRequest(true))),
         "POST", "cs", "/api/v1/servers/v1/soundboard/sounds", "",
         "{\"staging_key\":\"k1\",\"name\":\"Caw\",\"emoji\":\"e\",\"trim_start_ms\":0,\"trim_end_ms\":500,"
         "\"loudness_offset_db\":-1.5,\"owner_type\":\"server\",\"animation\":{\"animation_type\":\"confetti\","
         "\"config\":{\"n\":3}},\"media_kind\":\"video\"}"},
        {"patchSound", OP(soundboard, patchSound(QStringLiteral("v1"), QStringLiteral("s1"), renamed())), "PATCH", "cs",
         "/api/v1/servers/v1/soundboard/sounds/s1", "", "{\"name\":\"New\",\"volume\":0.5}"},
        {"deleteSound", OP(soundboard, deleteSound(QStringLiteral("v1"), QStringLiteral("s1"))), "DELETE", "cs",
         "/api/v1/servers/v1/soundboard/sounds/s1", "", ""},
        {"getSoundStatus", OP(soundboard, getSoundStatus(QStringLiteral("s1"))), "GET", "cs", "/api/v1/soundboard/sounds/s1",
         "", ""},
        {"playSound of a server sound is the id alone",
         OP(soundboard, playSound(QStringLiteral("v1"), QStringLiteral("vc"), playServerSound())), "POST", "cs",
         "/api/v1/servers/v1/channels/vc/soundboard/play", "", "{\"sound_id\":\"s1\"}"},
        {"playSound of a combo", OP(soundboard, playSound(QStringLiteral("v1"), QStringLiteral("vc"), playCombo())), "POST",
         "cs", "/api/v1/servers/v1/channels/vc/soundboard/play", "", "{\"combo_id\":\"k1\"}"},
        {"playSound of an own sound", OP(soundboard, playSound(QStringLiteral("v1"), QStringLiteral("vc"), playOwnSound())),
         "POST", "cs", "/api/v1/servers/v1/channels/vc/soundboard/play", "",
         "{\"sound_id\":\"s1\",\"external_url\":\"https://cdn/x\",\"name\":\"N\",\"emoji\":\"E\",\"content_hash\":\"ab\","
         "\"volume\":2.0,\"animation\":{\"animation_type\":\"shake\"}}"},
        {"putFavorites in list order, to the community server", OP(soundboard, putFavorites(favorites())), "PUT", "cs",
         "/api/v1/users/me/soundboard/favorites", "",
         "[{\"sound_id\":\"s2\",\"position\":0},{\"sound_id\":\"s1\",\"position\":1}]"},
        {"putFavorites of none", OP(soundboard, putFavorites({})), "PUT", "cs", "/api/v1/users/me/soundboard/favorites", "",
         "[]"},
        {"getUsableSounds", OP(soundboard, getUsableSounds()), "GET", "cs", "/api/v1/me/usable-sounds", "", ""},

        {"getUserSounds", OP(soundboard, getUserSounds()), "GET", "global", "/api/v1/users/me/soundboard", "", ""},
        {"getUserSoundStatus", OP(soundboard, getUserSoundStatus(QStringLiteral("s1"))), "GET", "global",
         "/api/v1/users/me/soundboard/sounds/s1", "", ""},
        {"getGlobalEntrance", OP(soundboard, getGlobalEntrance()), "GET", "global", "/api/v1/users/me/soundboard/entrance",
         "", ""},
        {"putGlobalEntrance without a sound", OP(soundboard, putGlobalEntrance(entrance(std::nullopt, false))), "PUT",
         "global", "/api/v1/users/me/soundboard/entrance", "", "{\"enabled\":true,\"global\":false}"},
        {"getUserUploadToken", OP(soundboard, getUserUploadToken()), "POST", "global",
         "/api/v1/users/me/soundboard/upload-token", "", ""},
        {"finalizeUserSound", OP(soundboard, finalizeUserSound(finalizeRequest(false))), "POST", "global",
         "/api/v1/users/me/soundboard/sounds", "",
         "{\"staging_key\":\"k1\",\"name\":\"Caw\",\"emoji\":\"e\",\"trim_start_ms\":0,\"trim_end_ms\":500,"
         "\"loudness_offset_db\":-1.5,\"owner_type\":\"server\"}"},
        {"patchUserSound", OP(soundboard, patchUserSound(QStringLiteral("s1"), renamed())), "PATCH", "global",
         "/api/v1/users/me/soundboard/sounds/s1", "", "{\"name\":\"New\",\"volume\":0.5}"},
        {"deleteUserSound", OP(soundboard, deleteUserSound(QStringLiteral("s1"))), "DELETE", "global",
         "/api/v1/users/me/soundboard/sounds/s1", "", ""},
        {"an odd sound id stays one segment", OP(soundboard, deleteUserSound(QStringLiteral("a/b#c"))), "DELETE", "global",
         "/api/v1/users/me/soundboard/sounds/a%2Fb%23c", "", ""},
    };
    return cases;
}

// `ms` of silence as a mono 8-bit WAV at 8 kHz, which the service's analysis decodes.
QByteArray silentWav(int ms)
{
    // At 8000 one-byte samples a second, a millisecond takes 8 bytes, so 2000 ms gives 16000.
    // Eight-bit WAV samples are unsigned, which puts silence at the midpoint 128 and not at 0.
    const QByteArray pcm(8 * ms, char(128));
    QByteArray out("RIFF");
    // RIFF numbers are little-endian whatever the host's byte order, hence the explicit
    // conversion. The length 4 is passed to append because the bytes may contain zeros, which
    // would end a C string early.
    const auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    const auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the fmt chunk and 8
    // of the data header make 36, plus the samples. For 2000 ms that is 16036.
    u32(36 + pcm.size());
    out.append("WAVEfmt ");
    // The fmt chunk's fields have a fixed order and width: its length 16, format 1 for PCM, one
    // channel, sample rate, byte rate, block size and bits per sample. Byte rate equals sample
    // rate because one mono 8-bit sample is one byte; changing the channels or the depth means
    // changing both it and the block size.
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    out.append("data");
    u32(pcm.size());
    return out + pcm;
}

// The extra text is pasted in just before the closing brace, so it must begin with a comma, as in
// ",\"volume\":2". Play count, volume, media kind and peaks are left out so that the plain form
// exercises their defaults.
QByteArray soundJson(const QByteArray& extra = {})
{
    return "{\"sound_id\":\"s\",\"owner_type\":\"server\",\"owner_id\":\"v\",\"name\":\"N\",\"emoji\":\"E\","
           "\"content_hash\":\"ab\",\"duration_ms\":1234.9,\"status\":\"ready\",\"created_at\":\"2026-01-01T00:00:00Z\","
           "\"updated_at\":\"2026-01-01T00:00:00Z\""
           + extra + "}";
}

// Turns a server of the service's world into its position among the service's addresses, the form
// SignedInApi is given. indexOf yields -1 if the address is not listed.
int csIndexOf(DevServiceFixture& service, const devservice::CommunityServer& server)
{
    return int(service.csUrls().indexOf(server.csUrl));
}

} // namespace

// QtTest calls the private slots by itself, and runs a slot that has a twin ending in _data once
// per row of that twin.
class SoundboardEndpointsTest : public EndpointTest {
    Q_OBJECT

public:
    // Passes the function and not its result, so wireCases is not called here.
    SoundboardEndpointsTest() : EndpointTest(wireCases) {}

private slots:
    // The rows fix the lookup rule: case is ignored, the text after the last dot decides, and a
    // name without a dot is looked up whole, so "mp3" alone gives audio/mpeg. Whatever is unknown
    // or empty falls back to audio/octet-stream, mp4 included.
    void audioMimeByExtension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("mp3") << "a.mp3" << QByteArray("audio/mpeg");
        QTest::newRow("upper-case MP3") << "LOUD.MP3" << QByteArray("audio/mpeg");
        QTest::newRow("last of two dots") << "take.2.ogg" << QByteArray("audio/ogg");
        QTest::newRow("wav") << "a.wav" << QByteArray("audio/wav");
        QTest::newRow("flac") << "a.flac" << QByteArray("audio/flac");
        QTest::newRow("m4a") << "a.m4a" << QByteArray("audio/mp4");
        QTest::newRow("video stays audio") << "clip.mp4" << QByteArray("audio/octet-stream");
        QTest::newRow("no dot") << "mp3" << QByteArray("audio/mpeg");
        QTest::newRow("no dot, unknown") << "recording" << QByteArray("audio/octet-stream");
        QTest::newRow("trailing dot") << "a." << QByteArray("audio/octet-stream");
    }
    void audioMimeByExtension()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, type);
        QCOMPARE(audioMime(fileName), type);
    }

    // The clip travels as the one form field "file" with its name and the type of its extension.
    void analyzeSendsOneFileField_data()
    {
        QTest::addColumn<bool>("user");
        QTest::newRow("server clip") << false;
        QTest::newRow("own clip") << true;
    }
    void analyzeSendsOneFileField()
    {
        QFETCH(bool, user);
        // The check below wants exactly one journal entry, so requests left from the previous row
        // or from setting up the client must go first.
        service->control().clearJournal();
        // The bytes are no valid WAV and the outcome is discarded, because this test looks only at
        // what was sent and not at how the service answers.
        const QByteArray clip("RIFF-not-really");
        auto board = client->api->soundboard();
        if (user)
            (void)runToEnd(board->analyzeUserSound(clip, QStringLiteral("Take.WAV")));
        else
            (void)runToEnd(board->analyzeSound(QStringLiteral("v1"), clip, QStringLiteral("Take.WAV")));
        const auto journal = service->control().journal();
        QCOMPARE(journal.size(), 1);
        const auto& sent = journal.first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path, user ? QStringLiteral("/api/v1/users/me/soundboard/analyze")
                                 : QStringLiteral("/api/v1/servers/v1/soundboard/analyze"));
        // Compares two booleans, so it checks both directions: an own clip must reach the global
        // listener, and a server clip must not.
        QCOMPARE(sent.listener == devservice::ListenerInfo::globalId(), user);
        // Only the start is compared, since a multipart type goes on with a boundary parameter.
        QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data"));
        QVERIFY(sent.body.contains("name=\"file\"; filename=\"Take.WAV\""));
        // Taken from the extension of "Take.WAV", so the lookup must ignore case here too, while
        // the file name keeps its capitals.
        QVERIFY(sent.body.contains("Content-Type: audio/wav"));
        QVERIFY(sent.body.contains(clip));
        // Each part of a form has its own Content-Disposition header, so a count of one proves
        // that no further field is sent.
        QCOMPARE(sent.body.count("Content-Disposition"), 1);
    }

    // A row names the operation, the raw JSON and a short summary of the parsed record. The rows
    // separate what may be missing from what must be there: an absent or null list counts as
    // empty, while a null body or a missing required key is a data error.
    void answers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");  // "data" for a data error, else a summary
        // The four numbers count server sounds, own sounds, combos and favourites, in that order.
        // The row further down with one own sound and one favourite therefore expects "0,1,0,1".
        QTest::newRow("library {} is four empty lists") << "library" << QByteArray("{}") << "0,0,0,0";
        QTest::newRow("library null list") << "library" << QByteArray("{\"server_sounds\":null}") << "0,0,0,0";
        QTest::newRow("library null body fails") << "library" << QByteArray("null") << "data";
        // The valid emoji is cut out so that the null one is the only emoji key left; with both
        // present, the result would depend on how the parser treats duplicates.
        QTest::newRow("library with a bad sound fails")
            << "library" << QByteArray("{\"server_sounds\":[" + soundJson(",\"emoji\":null").replace("\"emoji\":\"E\",", "") + "]}")
            << "data";
        QTest::newRow("library with a sound")
            << "library" << QByteArray("{\"my_sounds\":[" + soundJson() + "],\"favorites\":[{\"sound_id\":\"s\",\"position\":2}]}")
            << "0,1,0,1";
        // The summary lists duration, play count, volume, media kind and number of peaks. The
        // fraction of 1234.9 is cut off, not rounded, and the missing keys give 0 plays, volume 1,
        // "audio" and no peaks.
        QTest::newRow("sound defaults") << "status" << soundJson() << "1234,0,1,audio,0";
        QTest::newRow("sound real volume") << "status" << soundJson(",\"volume\":2,\"waveform_peaks\":[0.5,1]") << "1234,0,2,audio,2";
        QTest::newRow("sound without created_at fails")
            << "status" << QByteArray(soundJson()).replace("\"created_at\":\"2026-01-01T00:00:00Z\",", "") << "data";
        // Passes an empty answer, where the library and own-sounds rows pass the text null; the
        // expected outcome is a data error in all three.
        QTest::newRow("sound null body fails") << "status" << QByteArray() << "data";
        QTest::newRow("finalize without status fails") << "finalize" << QByteArray("{\"sound_id\":\"s\"}") << "data";
        QTest::newRow("finalize") << "finalize" << QByteArray("{\"sound_id\":\"s\",\"status\":\"processing\"}") << "s";
        QTest::newRow("entrance without enabled fails") << "entrance" << QByteArray("{\"sound_id\":\"s\"}") << "data";
        QTest::newRow("entrance with a null sound") << "entrance" << QByteArray("{\"sound_id\":null,\"enabled\":true}") << "none,true";
        QTest::newRow("entrance with a sound") << "entrance" << QByteArray("{\"sound_id\":\"s\",\"enabled\":false}") << "s,false";
        QTest::newRow("upload slot needs its url") << "token" << QByteArray("{\"staging_key\":\"k\"}") << "data";
        QTest::newRow("upload slot") << "token" << QByteArray("{\"staging_key\":\"k\",\"upload_url\":\"https://b/u\"}") << "k";
        QTest::newRow("analysis without peaks fails") << "analyze" << QByteArray("{\"duration_ms\":10}") << "data";
        // The duration 10.7 is cut to 10, and the peaks mix an integer with a fraction, since both
        // are valid JSON numbers for a level.
        QTest::newRow("analysis") << "analyze" << QByteArray("{\"duration_ms\":10.7,\"waveform_peaks\":[1,0.25]}") << "10,2";
        QTest::newRow("own sounds: no list") << "own" << QByteArray("{}") << "0";
        QTest::newRow("own sounds: null list") << "own" << QByteArray("{\"sounds\":null}") << "0";
        QTest::newRow("own sounds: null body fails") << "own" << QByteArray("null") << "data";
        QTest::newRow("own sounds: one") << "own" << QByteArray("{\"sounds\":[" + soundJson() + "]}") << "1";
        QTest::newRow("settings need every key") << "settings" << QByteArray("{\"server_id\":\"v\",\"enabled\":true}") << "data";
    }
    void answers()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        auto board = client->api->soundboard();
        // Generic because the outcome type differs between operations. It binds the row's expected
        // text, so a branch supplies only the outcome and a way to sum up its value.
        const auto check = [&](const auto& outcome, auto summary) { checkAnswer(outcome, expected, summary); };
        if (operation == QLatin1String("library")) {
            // The answer is scripted before the call and under the exact method and path the call
            // will use, so the order of these two steps matters in all the branches.
            scriptAnswer(*service, "GET", QStringLiteral("/api/v1/servers/v/soundboard"), answerJson(answer));
            check(runToEnd(board->getSoundboardLibrary(QStringLiteral("v"))), [](const SoundboardLibrary& l) {
                return QStringLiteral("%1,%2,%3,%4").arg(l.serverSounds.size()).arg(l.mySounds.size()).arg(l.combos.size()).arg(l.favorites.size());
            });
        } else if (operation == QLatin1String("status")) {
            scriptAnswer(*service, "GET", QStringLiteral("/api/v1/soundboard/sounds/s"), answerJson(answer));
            check(runToEnd(board->getSoundStatus(QStringLiteral("s"))), [](const SoundboardSound& s) {
                return QStringLiteral("%1,%2,%3,%4,%5").arg(s.durationMs).arg(s.playCount).arg(s.volume).arg(s.mediaKind).arg(s.waveformPeaks.size());
            });
        } else if (operation == QLatin1String("finalize")) {
            // Finalising creates a sound, so this answer carries status 201, unlike the others,
            // which use answerJson's default.
            scriptAnswer(*service, "POST", QStringLiteral("/api/v1/servers/v/soundboard/sounds"), answerJson(answer, 201));
            check(runToEnd(board->finalizeSound(QStringLiteral("v"), finalizeRequest(false))),
                  [](const SoundboardSoundCreated& c) { return c.soundId; });
        } else if (operation == QLatin1String("entrance")) {
            scriptAnswer(*service, "GET", QStringLiteral("/api/v1/users/me/soundboard/entrance"), answerJson(answer));
            check(runToEnd(board->getGlobalEntrance()), [](const SoundboardEntranceSettings& e) {
                // An absent sound is written as "none", which keeps it apart from a sound with an
                // empty id.
                return e.soundId().value_or(QStringLiteral("none")) + (e.enabled() ? QStringLiteral(",true") : QStringLiteral(",false"));
            });
        } else if (operation == QLatin1String("token")) {
            scriptAnswer(*service, "POST", QStringLiteral("/api/v1/users/me/soundboard/upload-token"), answerJson(answer));
            check(runToEnd(board->getUserUploadToken()), [](const SoundboardUploadToken& t) { return t.stagingKey(); });
        } else if (operation == QLatin1String("analyze")) {
            scriptAnswer(*service, "POST", QStringLiteral("/api/v1/users/me/soundboard/analyze"), answerJson(answer));
            check(runToEnd(board->analyzeUserSound("x", QStringLiteral("a.wav"))), [](const SoundboardAnalyzeResponse& a) {
                return QStringLiteral("%1,%2").arg(a.durationMs).arg(a.waveformPeaks.size());
            });
        } else if (operation == QLatin1String("own")) {
            scriptAnswer(*service, "GET", QStringLiteral("/api/v1/users/me/soundboard"), answerJson(answer));
            check(runToEnd(board->getUserSounds()), [](const QList<SoundboardSound>& l) { return QString::number(l.size()); });
        } else {
            // This branch takes whatever matched no name above. A new operation in the data table
            // needs its own branch before this one, or it would be tested as settings.
            scriptAnswer(*service, "GET", QStringLiteral("/api/v1/servers/v/soundboard/settings"), answerJson(answer));
            check(runToEnd(board->getSoundboardSettings(QStringLiteral("v"))),
                  [](const SoundboardServerSettings& s) { return s.serverId(); });
        }
    }

    // Upload slot, file to the slot's address, finalise, poll, play; then the server's limits.
    void uploadAndPlayOnTheService()
    {
        devservice::CommunityServer& server = service->world().servers().front();
        // Signs in separately from the inherited client, at the address of the very server whose
        // world object is changed directly further down.
        SignedInApi owner(*service, csIndexOf(*service, server));
        auto board = owner.api->soundboard();
        const auto slot = runToEnd(board->getSoundboardUploadToken(server.serverId));
        QVERIFY(slot.ok());

        // The file goes to the presigned address without the client's bearer.
        QNetworkAccessManager plain;
        // The braces matter: with parentheses the line could be read as a function declaration
        // instead of a request object.
        QNetworkRequest put{QUrl(slot.value->uploadUrl())};
        put.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("audio/wav"));
        const QByteArray clip(8000, '\x10');
        QNetworkReply* reply = plain.put(put, clip);
        // The spy is attached before the event loop runs again, so the finished signal cannot slip
        // past it.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();

        SoundboardFinalizeRequest request = finalizeRequest(false);
        // Replaces the builder's "k1" with the key of the slot just filled, which ties the
        // finalise call to the uploaded file.
        request.stagingKey = slot.value->stagingKey();
        service->world().part<devservice::SoundboardData>().processingReads = 0;  // ready at the first read
        const auto created = runToEnd(board->finalizeSound(server.serverId, request));
        QVERIFY(created.ok());
        const auto status = runToEnd(board->getSoundStatus(created.value->soundId));
        QVERIFY(status.ok());
        QCOMPARE(status.value->status, QStringLiteral("ready"));
        // Matches the trim range of the finalise request, from 0 to 500 ms. The uploaded bytes are
        // a plain run of one value with no WAV header that could state a length.
        QCOMPARE(status.value->durationMs, 500);
        // A used slot cannot be finalised twice.
        const auto again = runToEnd(board->finalizeSound(server.serverId, request));
        // The first half ensures that there is an API error before the second half looks at its
        // kind. The same pattern is used for the refusals below.
        QVERIFY(again.errorAs<ApiError>() && again.errorAs<ApiError>()->is<ApiValidationError>());

        const auto library = runToEnd(board->getSoundboardLibrary(server.serverId));
        QVERIFY(library.ok());
        QVERIFY(std::any_of(library.value->serverSounds.cbegin(), library.value->serverSounds.cend(),
                            [&](const SoundboardSound& s) { return s.soundId == created.value->soundId; }));

        const devservice::Channel* voice = nullptr;
        for (const devservice::Channel& c : server.channels)
            if (c.type == QLatin1String("voice"))
                voice = &c;
        // Leaves the test if the world has no voice channel, so the pointer can be used from here
        // on.
        QVERIFY(voice);
        SoundboardPlayRequest play;
        play.soundId = created.value->soundId;
        // Only someone in the voice channel may play into it.
        const auto outside = runToEnd(board->playSound(server.serverId, voice->channelId, play));
        QVERIFY(outside.errorAs<ApiError>() && outside.errorAs<ApiError>()->as<ApiHttpError>()->statusCode == 403);
        // Joins straight in the service's state, without a client call, as the presence is only a
        // condition for the plays that follow.
        QVERIFY(service->world().part<devservice::VoiceData>().join(voice->channelId, owner.user->userId, false, false));
        SoundboardSettingsPatch limit;
        // With a limit of 2 the next two plays pass and the third is refused. The play refused
        // from outside the channel has not used up a place, or the second would already fail.
        limit.maxPlaysPer10s = 2;
        QVERIFY(runToEnd(board->patchSoundboardSettings(server.serverId, limit)).ok());
        QVERIFY(runToEnd(board->playSound(server.serverId, voice->channelId, play)).ok());
        QVERIFY(runToEnd(board->playSound(server.serverId, voice->channelId, play)).ok());
        const auto third = runToEnd(board->playSound(server.serverId, voice->channelId, play));
        QVERIFY(third.errorAs<ApiError>() && third.errorAs<ApiError>()->is<ApiRateLimited>());

        SoundboardSettingsPatch off;
        off.enabled = false;
        QVERIFY(runToEnd(board->patchSoundboardSettings(server.serverId, off)).ok());
        SoundboardSettingsPatch back;
        // Raised from 2 to 50 so that the next refusal cannot come from the rate limit. The patch
        // leaves enabled unset, so the 403 below also shows that a partial patch does not switch
        // the soundboard back on.
        back.maxPlaysPer10s = 50;
        QVERIFY(runToEnd(board->patchSoundboardSettings(server.serverId, back)).ok());
        const auto disabled = runToEnd(board->playSound(server.serverId, voice->channelId, play));
        QVERIFY(disabled.errorAs<ApiError>() && disabled.errorAs<ApiError>()->as<ApiHttpError>()->statusCode == 403);

        // Deleting still works while the soundboard is switched off, and the status read
        // afterwards must give 404.
        QVERIFY(runToEnd(board->deleteSound(server.serverId, created.value->soundId)).ok());
        const auto gone = runToEnd(board->getSoundStatus(created.value->soundId));
        QVERIFY(gone.errorAs<ApiError>() && gone.errorAs<ApiError>()->as<ApiHttpError>()->statusCode == 404);
    }

    void ownSoundsAndEntranceOnTheService()
    {
        auto board = client->api->soundboard();
        const auto own = runToEnd(board->getUserSounds());  // the demo world's one own sound
        QVERIFY(own.ok());
        QCOMPARE(own.value->size(), 1);
        QCOMPARE(own.value->first().ownerType, QStringLiteral("user"));
        // Read before anything is stored, to show that a user starts out with no entrance sound.
        const auto none = runToEnd(board->getGlobalEntrance());
        QVERIFY(none.ok());
        QVERIFY(!none.value->soundId());
        // A sound of a server cannot be the user-wide entrance sound.
        const QString serverSound = service->world().part<devservice::SoundboardData>().sounds().first().soundId;
        const auto refused = runToEnd(board->putGlobalEntrance(entrance(serverSound, false)));
        QVERIFY(refused.errorAs<ApiError>() && refused.errorAs<ApiError>()->is<ApiValidationError>());
        // Storing no sound at all is allowed, in contrast to the refused one. The helper sets
        // enabled to true, which is the flag read back next.
        QVERIFY(runToEnd(board->putGlobalEntrance(entrance(std::nullopt, false))).ok());
        QVERIFY(runToEnd(board->getGlobalEntrance()).value->enabled());
        // Here the service really analyses the clip, so a proper WAV is needed, unlike in the
        // scripted cases: 16000 sample bytes at 8000 a second must come back as 2000 ms.
        const auto analysed = runToEnd(board->analyzeUserSound(silentWav(2000), QStringLiteral("long.wav")));
        QVERIFY(analysed.ok());
        QCOMPARE(analysed.value->durationMs, 2000);
        QVERIFY(!analysed.value->waveformPeaks.isEmpty());
    }
};

// Starts a core application without a GUI, which is enough for the event loop and the network. The
// moc file is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(SoundboardEndpointsTest)
#include "SoundboardEndpointsTest.moc"
