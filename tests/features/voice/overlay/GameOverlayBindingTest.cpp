// The speaker overlay's stored configuration and the binding from server voice to the overlay,
// on a fake clock and a recording overlay.
#include "core/overlay/ProcessGameOverlay.h"
#include "core/state/Clock.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/avatars/AvatarProviders.h"
#include "core/storage/PreferenceStore.h"
#include "features/common/ServerRosterContract.h"
#include "features/voice/overlay/GameOverlayBinding.h"
#include "features/voice/overlay/GameOverlayConfigNotifier.h"
#include "features/voice/overlay/OverlaySettingsPanelModel.h"
#include "features/voice/settings/VoiceSettingsNotifier.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace ch;
using namespace std::chrono_literals;

namespace {

// Records what the binding and the panel ask of the overlay.
class RecordingOverlay final : public GameOverlay {
public:
    EventStream<OverlayEvent>& events() override { return events_; }
    GameOverlayConfig config() const override { return config_; }
    void setConfig(const GameOverlayConfig& c) override { config_ = c; }
    // A QCoro task starts running at the call, and this body awaits nothing, so the flag and the
    // counters are already set when the caller gets the task back.
    QCoro::Task<void> setEnabled(bool on) override
    {
        enabled = on;
        // Counts calls and not changes of state: a second start while already on would make starts
        // 2. A test that finds starts at 1 has therefore shown that the overlay was not asked to
        // start again.
        ++(on ? starts : stops);
        co_return;
    }
    // Keeps the whole history, so a test can count redraws as well as look at the newest list.
    void update(const QList<OverlaySpeaker>& entries) override { updates.append(entries); }
    void playVideo(const QString&, const QString&, int, std::optional<int>, std::optional<int>, double) override {}
    QCoro::Task<void> dispose() override { co_return; }

    // The last update as "name:state" texts.
    QStringList last() const
    {
        QStringList out;
        // Tells "no update was sent" apart from "an empty list was sent". A comparison with
        // QStringList{} passes only after the overlay was really given an empty list.
        if (updates.isEmpty())
            return {"<none>"};
        for (const OverlaySpeaker& s : updates.last())
            out << s.name + ":" + (s.state == OverlayEntryState::speaking ? "speaking" : s.state == OverlayEntryState::recent ? "recent" : "silent");
        return out;
    }

    // Public, so that a test can add an event as if the overlay had reported it.
    EventStream<OverlayEvent> events_;
    GameOverlayConfig config_;
    bool enabled = false;
    int starts = 0, stops = 0;
    QList<QList<OverlaySpeaker>> updates;
};

// Stands in for the server voice state. The overlay's view provider watches it in the fixture, so
// setting it here is what drives the binding.
const StateProvider<OverlayVoiceView> testVoice{"testVoice", OverlayVoiceView{}};
// The user id doubles as the prefix of the stored record, so this user's configuration is kept
// under "me-123456:game_overlay_config".
const StateProvider<std::optional<QString>> testUser{"testUser", std::optional<QString>("me-123456")};

// Carries no name: the names that the tests expect come from the roster, looked up by id.
VoiceParticipant person(const QString& id, bool speaking = false, bool muted = false)
{
    return VoiceParticipant(id).copyWith({.muted = muted, .speaking = speaking});
}

// Builds the member through its JSON form. Without an avatar the key is left out altogether, not
// written as an empty text.
Member member(const QString& id, const QString& name, std::optional<QString> avatar = std::nullopt)
{
    QJsonObject o{{"user_id", id}, {"server_id", "s1"}, {"display_name", name}, {"joined_at", "2024-01-01T00:00:00Z"}};
    if (avatar)
        o.insert("avatar_url", *avatar);
    return Member::fromJson(o);
}

// The order of the members matters. The store's path needs the directory to exist first, and the
// container comes last so that it is destroyed first, while the store, the overlay and the clock
// are still there for its providers.
struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>(dir.filePath("prefs.ini"));
    std::shared_ptr<RecordingOverlay> overlay = std::make_shared<RecordingOverlay>();
    FakeClock clock;
    std::unique_ptr<ProviderContainer> c;

    // Records that a test wants loaded must be in the store before this call, because the
    // configuration is loaded during it. The returned reference is valid as long as the fixture
    // holds this container.
    ProviderContainer& open()
    {
        // The overlay is handed in as a shared pointer to the same object that the fixture keeps,
        // so the tests see exactly what the providers asked of it.
        c = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(preferenceStoreProvider, store),
            overrideWith(gameOverlayProvider, [o = overlay](Ref&) -> std::shared_ptr<GameOverlay> { return o; }),
            overrideWith(overlayVoiceViewProvider, [](Ref& ref) { return ref.watch(testVoice); }),
            overrideWith(currentUserIdProvider, [](Ref& ref) { return ref.watch(testUser); }),
            overrideWithValue(mediaBaseUrlProvider, QString("https://media.test")),
            overrideWith(sharedServerRosterProvider, [](Ref&, const QString&) {
                // The same roster answers for every server id. Ava's avatar is a path on the media
                // host, Ben's is a full address on another host, and "me-123456" has none; an id
                // such as "stranger42" is missing on purpose, to reach the fallback name.
                return ServerRoster{{}, {member("ava", "Ava", "/avatars/ava.png"), member("ben", "Ben", "https://tracker.example/b.png"),
                                         member("me-123456", "Me")}};
            })});
        // Reading makes both notifiers now, so that the drain below finishes their loads.
        // Otherwise a stored record could still arrive after a test's first change.
        c->read(voiceSettingsProvider);
        c->read(gameOverlayConfigProvider);
        drainMicrotasks();
        return *c;
    }
    // The binding comes into being with its first read. Tests that only look at the configuration
    // leave this out, and the overlay then gets no updates from voice.
    void bind() { c->read(gameOverlayBindingProvider); drainMicrotasks(); }
    // Replaces the whole voice view, so anyone not listed in people has left. The server stays
    // "s1"; a different channel text counts as a move to another channel.
    void voice(bool connected, QList<VoiceParticipant> people, QString channel = "c1")
    {
        c->read(testVoice.notifier()).set({connected, channel, QString("s1"), people});
        drainMicrotasks();
    }
    // Goes through the voice setting, as a user would, and leaves it to the binding to notice the
    // change.
    void switchOn(bool on)
    {
        c->read(voiceSettingsProvider.notifier()).setGameOverlayEnabled(on);
        drainMicrotasks();
    }
    // The window is set first, so that the new variant does not meet the earlier window. Leaving
    // out the argument sets 30 seconds again, whatever was there before.
    void variant(OverlayVariant v, int window = 30)
    {
        c->read(gameOverlayConfigProvider.notifier()).setRecentWindow(window);
        c->read(gameOverlayConfigProvider.notifier()).setVariant(v);
        drainMicrotasks();
    }
    // Timers that fall due may queue further work, so the microtasks run after the clock has moved
    // and before the test looks at the result.
    void advance(std::chrono::milliseconds by) { clock.advance(by); drainMicrotasks(); }
    // Also a read of the provider, so it would make the binding if bind() had not been called yet.
    bool active() { return c->read(gameOverlayBindingProvider)->isActive(); }
};

} // namespace

// Each test builds its own Fixture with a fresh directory, container and overlay, so no stored
// record or counter passes from one test to the next. The usual order is open, switchOn, bind,
// then voice changes and clock steps, with the recorded updates compared in between.
class GameOverlayBindingTest : public QObject {
    Q_OBJECT
private slots:
    void storePerUserWithTheBareKeyAsFallback();
    void positionSavesAreDebounced();
    void settersClampAndKeep();
    void selfPreviewWhenNobodySpeaks();
    void speakersShowAtOnceWithNamesAndSafeAvatars();
    void graceBridgesAVoiceDrop();
    void switchingOffDuringTheGraceEndsAtOnce();
    void unsupportedSwitchesOff();
    void speakersOnlyLinger();
    void speakersPlusRecentWindow();
    void channelAndVariantChangesForget();
    void previewUsesTheSameOverlayAndGivesItBack();
};

// Covers the order of lookup: the user's own record, then the record under the bare key, then the
// defaults.
void GameOverlayBindingTest::storePerUserWithTheBareKeyAsFallback()
{
    Fixture f;
    f.store->setString("game_overlay_config", "{\"style\":\"nameOnly\"}");
    f.store->setString("other:game_overlay_config", "{\"style\":\"avatarAndName\",\"maxVisible\":4}");
    ProviderContainer& c = f.open();
    // No own record: the bare one.
    QCOMPARE(c.read(gameOverlayConfigProvider).style, OverlayStyle::nameOnly);
    // The first change gives the user a record of their own. It is in the store at once, with no
    // clock step, unlike a change of position.
    c.read(gameOverlayConfigProvider.notifier()).setMaxVisible(5);
    QVERIFY(f.store->getString("me-123456:game_overlay_config")->contains("\"maxVisible\":5"));
    QVERIFY(f.store->getString("game_overlay_config")->contains("nameOnly")); // the fallback is never written
    // Another user: the defaults at once, then their record.
    c.read(testUser.notifier()).set(QString("other"));
    // Read before the microtasks run: the load for the new user is still pending, and the earlier
    // user's maxVisible of 5 must not show through in the meantime.
    QCOMPARE(c.read(gameOverlayConfigProvider), GameOverlayConfig{});
    drainMicrotasks();
    QCOMPARE(c.read(gameOverlayConfigProvider).style, OverlayStyle::avatarAndName);
    QCOMPARE(c.read(gameOverlayConfigProvider).maxVisible, 4);
    // Not JSON: the defaults.
    f.store->setString("third:game_overlay_config", "{nope");
    c.read(testUser.notifier()).set(QString("third"));
    drainMicrotasks();
    // A broken own record leads to the defaults and not to the bare record, which is still in the
    // store with its nameOnly style.
    QCOMPARE(c.read(gameOverlayConfigProvider), GameOverlayConfig{});
}

// The save waits for 300 ms without a further call. The calls come at 0, 200 and 400 ms, so the
// one write is due at 700 ms; the checks at 699 and 700 ms pin that edge.
void GameOverlayBindingTest::positionSavesAreDebounced()
{
    Fixture f;
    ProviderContainer& c = f.open();
    auto& n = c.read(gameOverlayConfigProvider.notifier());
    n.setPosition(0, 10, 20);
    f.advance(200ms);
    n.setPosition(1, 30, 40);
    f.advance(200ms);
    n.setPosition(1, 50, 60);
    QCOMPARE(c.read(gameOverlayConfigProvider).posLeft, 50.0); // the state at once
    // At 400 ms the first call is already older than 300 ms. A timer that was not restarted by the
    // second call would have written by now.
    QVERIFY(!f.store->contains("me-123456:game_overlay_config"));
    f.advance(299ms);
    QVERIFY(!f.store->contains("me-123456:game_overlay_config"));
    f.advance(1ms);
    // Only the last position reaches the store: monitor 1 at 50, 60. The two earlier ones are
    // skipped, not written one after the other.
    const QJsonObject saved = QJsonDocument::fromJson(f.store->getString("me-123456:game_overlay_config")->toUtf8()).object();
    QCOMPARE(saved.value("posLeft").toDouble(), 50.0);
    QCOMPARE(saved.value("posTop").toDouble(), 60.0);
    QCOMPARE(saved.value("monitor").toInt(), 1);
}

// Shows two ways of handling a value out of range: scales and counts move to the nearest limit,
// while the recent window accepts only the offered values and otherwise stays as it was.
void GameOverlayBindingTest::settersClampAndKeep()
{
    Fixture f;
    ProviderContainer& c = f.open();
    auto& n = c.read(gameOverlayConfigProvider.notifier());
    n.setRecentWindow(15);
    n.setRecentWindow(20); // not offered: keeps 15, still saved
    // 9 is above the upper limit and becomes 1.6; below, 0.1 becomes the lower limit 0.7 and 40
    // entries become 12.
    n.setFontScale(9);
    n.setAvatarScale(0.1);
    n.setMaxVisible(40);
    // -1 is a valid monitor value and passes through unchanged.
    n.setMonitor(-1);
    const GameOverlayConfig s = c.read(gameOverlayConfigProvider);
    QCOMPARE(s.recentWindowSecs, 15);
    QCOMPARE(s.fontScale, 1.6);
    QCOMPARE(s.avatarScale, 0.7);
    QCOMPARE(s.maxVisible, 12);
    QCOMPARE(s.monitor, -1);
    // Parses the stored text back and compares every compared field at once, so a setter that
    // changed the state without saving it would show up here.
    QCOMPARE(GameOverlayConfig::fromJsonText(f.store->getString("me-123456:game_overlay_config")->toUtf8()), s);
}

// Nobody speaks when the call starts, so the overlay shows the user's own name as a sign that it
// works, for 2000 ms.
void GameOverlayBindingTest::selfPreviewWhenNobodySpeaks()
{
    Fixture f;
    f.open();
    f.switchOn(true);
    f.bind();
    QCOMPARE(f.overlay->starts, 0); // not in voice
    // The user is not among the people in this list; "Me" comes from the user id and the roster.
    f.voice(true, {person("ava"), person("ben")});
    QVERIFY(f.active());
    QCOMPARE(f.overlay->starts, 1);
    QCOMPARE(f.overlay->last(), QStringList{"Me:speaking"});
    // One millisecond before the end the preview still stands; the next step reaches exactly 2000
    // ms and clears it.
    f.advance(1999ms);
    QCOMPARE(f.overlay->last(), QStringList{"Me:speaking"});
    f.advance(1ms);
    QCOMPARE(f.overlay->last(), QStringList{});
}

void GameOverlayBindingTest::speakersShowAtOnceWithNamesAndSafeAvatars()
{
    Fixture f;
    f.open();
    f.switchOn(true);
    f.bind();
    // This variant lists silent people too, so Ben can be seen without having spoken.
    f.variant(OverlayVariant::allWithHighlight);
    // The last person speaks and is muted at once, and muting wins: the state is silent. The id is
    // not in the roster, so the name is "User " and the first six characters, "strang".
    f.voice(true, {person("ava", true), person("ben"), person("stranger42", true, true)});
    QCOMPARE(f.overlay->last(), (QStringList{"Ava:speaking", "Ben:silent", "User strang:silent"}));
    // A reference into the recorded history. A further update would append to that list and could
    // leave it dangling, so nothing drives the overlay from here on.
    const QList<OverlaySpeaker>& entries = f.overlay->updates.last();
    // The path from the roster is joined to the media base address.
    QCOMPARE(entries[0].avatarUrl, std::optional<QString>("https://media.test/avatars/ava.png"));
    QCOMPARE(entries[1].avatarUrl, std::nullopt); // another host is not handed to the overlay
    QCOMPARE(f.overlay->config().variant, OverlayVariant::allWithHighlight);
}

// After voice drops, the overlay stays on for four seconds, so that a short reconnect does not
// stop and start it.
void GameOverlayBindingTest::graceBridgesAVoiceDrop()
{
    Fixture f;
    f.open();
    f.switchOn(true);
    f.bind();
    f.voice(true, {person("ava", true)});
    f.voice(false, {});
    f.advance(3900ms);
    QVERIFY(f.active());
    f.voice(true, {person("ava", true)});
    // Now 4900 ms after the first drop. Had the return to voice not cancelled the pending stop, it
    // would have struck at 4000 ms.
    f.advance(1s);
    QVERIFY(f.active());
    QCOMPARE(f.overlay->starts, 1); // the same process
    QCOMPARE(f.overlay->stops, 0);
    QCOMPARE(f.overlay->last(), QStringList{"Ava:speaking"});
    // The second drop gets the full four seconds again, counted from here, and the overlay ends
    // exactly when they are up.
    f.voice(false, {});
    f.advance(4s);
    QVERIFY(!f.active());
    QCOMPARE(f.overlay->stops, 1);
}

void GameOverlayBindingTest::switchingOffDuringTheGraceEndsAtOnce()
{
    Fixture f;
    f.open();
    f.switchOn(true);
    f.bind();
    f.voice(true, {person("ava", true)});
    f.voice(false, {});
    // The clock has not moved since the drop, so the stop checked below comes from the switch and
    // not from the end of the grace.
    f.switchOn(false);
    QVERIFY(!f.active());
    QCOMPARE(f.overlay->stops, 1);
    // Voice back within what would have been the grace: the overlay stays off.
    f.voice(true, {person("ava", true)});
    f.advance(5s);
    QVERIFY(!f.active());
    QCOMPARE(f.overlay->starts, 1);
}

void GameOverlayBindingTest::unsupportedSwitchesOff()
{
    Fixture f;
    f.open();
    f.switchOn(true);
    f.bind();
    f.voice(true, {person("ava", true)});
    // Feeds in the report that the overlay cannot run here, with its reason. The drain lets the
    // listeners handle it before the checks.
    f.overlay->events_.add(OverlayCapabilityEvent{false, QString("wayland"), 0});
    drainMicrotasks();
    QVERIFY(!f.active());
    // The reason stays readable after the overlay has stopped.
    QCOMPARE(f.c->read(overlayCapabilityProvider), (OverlayCapability{false, QString("wayland"), 0}));
    // The call goes on, and a later voice change must not bring the overlay back.
    f.voice(true, {person("ava", false)});
    QVERIFY(!f.active());
}

// Runs with the default variant, in which a person who stops speaking stays listed as silent for
// 1500 ms. The times below count from Ava's first pause: Ben pauses at 1000 ms and is due to
// vanish at 2500 ms.
void GameOverlayBindingTest::speakersOnlyLinger()
{
    Fixture f;
    f.open();
    f.switchOn(true);
    f.bind();
    f.voice(true, {person("ava", true), person("ben", true)});
    QCOMPARE(f.overlay->last(), (QStringList{"Ava:speaking", "Ben:speaking"}));
    f.voice(true, {person("ava"), person("ben", true)});
    QCOMPARE(f.overlay->last(), (QStringList{"Ava:silent", "Ben:speaking"}));
    f.advance(1000ms);
    f.voice(true, {person("ava", true), person("ben")}); // Ava again within her linger
    f.advance(1000ms);
    // At 2000 ms Ava's first linger would have ended at 1500 ms, but speaking again cancelled it.
    // Ben is 1000 ms into his.
    QCOMPARE(f.overlay->last(), (QStringList{"Ava:speaking", "Ben:silent"}));
    f.advance(500ms); // Ben's 1500 ms are up
    QCOMPARE(f.overlay->last(), QStringList{"Ava:speaking"});
    f.voice(true, {person("ben")}); // Ava left while lingering: not shown
    QCOMPARE(f.overlay->last(), QStringList{});
}

// With a window of 5 s, Ava pauses at 1 s and Ben at 3 s. People who speak come first, then the
// recent ones by the time they stopped.
void GameOverlayBindingTest::speakersPlusRecentWindow()
{
    Fixture f;
    f.open();
    f.switchOn(true);
    f.bind();
    f.variant(OverlayVariant::speakersPlusRecent, 5);
    f.voice(true, {person("ava", true), person("ben", true)});
    f.advance(1s);
    f.voice(true, {person("ava"), person("ben", true)});
    f.advance(2s);
    f.voice(true, {person("ava"), person("ben")});
    QCOMPARE(f.overlay->last(), (QStringList{"Ben:recent", "Ava:recent"})); // newest first
    f.advance(1s);
    f.voice(true, {person("ava", true), person("ben")});
    QCOMPARE(f.overlay->last(), (QStringList{"Ava:speaking", "Ben:recent"}));
    f.voice(true, {person("ava"), person("ben")});
    // No further voice change: the refresh after one window removes them.
    f.advance(5s);
    QCOMPARE(f.overlay->last(), QStringList{});
}

void GameOverlayBindingTest::channelAndVariantChangesForget()
{
    Fixture f;
    f.open();
    f.switchOn(true);
    f.bind();
    f.variant(OverlayVariant::speakersPlusRecent, 30);
    f.voice(true, {person("ava", true)});
    f.voice(true, {person("ava")});
    QCOMPARE(f.overlay->last(), QStringList{"Ava:recent"});
    // Same person, other channel: Ava's 30 s window has barely begun, but what was heard in "c1"
    // does not count in "c2".
    f.voice(true, {person("ava")}, "c2");
    QCOMPARE(f.overlay->last(), QStringList{});
    f.voice(true, {person("ava", true)}, "c2");
    f.voice(true, {person("ava")}, "c2");
    // The history is dropped as well when the variant changes. Ava does not even get the linger of
    // the new variant, because her pause came before the change.
    f.variant(OverlayVariant::speakersOnly);
    QCOMPARE(f.overlay->last(), QStringList{});
}

void GameOverlayBindingTest::previewUsesTheSameOverlayAndGivesItBack()
{
    Fixture f;
    ProviderContainer& c = f.open();
    {
        // Without a call the preview starts and stops the overlay.
        OverlaySettingsPanelModel panel(c);
        // bind() has not been called and there is no call, so here it is the preview alone that
        // turns the overlay on.
        panel.togglePreview();
        drainMicrotasks();
        QVERIFY(panel.previewShown());
        QCOMPARE(f.overlay->updates.last().size(), 12);
        // The twelve sample entries include all three states, so every look of an entry can be
        // judged from the preview.
        QCOMPARE(f.overlay->last().mid(0, 3), (QStringList{"Ava:speaking", "Ben:silent", "Cleo:recent"}));
        c.read(gameOverlayConfigProvider.notifier()).setStyle(OverlayStyle::nameOnly);
        drainMicrotasks();
        QCOMPARE(f.overlay->config().style, OverlayStyle::nameOnly); // redrawn with the change
        // One update for showing the preview and one for the new style; drawing twice for one
        // change would fail here.
        QCOMPARE(f.overlay->updates.size(), 2);
        panel.togglePreview();
        QVERIFY(!f.overlay->enabled);
    }
    // During a call, hiding the preview hands the overlay back to the call's speakers.
    f.switchOn(true);
    f.bind();
    f.voice(true, {person("ava", true)});
    OverlaySettingsPanelModel panel(c);
    panel.togglePreview();
    drainMicrotasks();
    QCOMPARE(f.overlay->updates.last().size(), 12);
    panel.togglePreview();
    // Hiding the preview must not stop an overlay that the call still needs.
    QVERIFY(f.overlay->enabled);
    // The speakers are back without a drain or a new voice change, so hiding the preview sends
    // them itself.
    QCOMPARE(f.overlay->last(), QStringList{"Ava:speaking"});
}

// A core application is enough, since the overlay is only recorded and no window opens.
QTEST_GUILESS_MAIN(GameOverlayBindingTest)
#include "GameOverlayBindingTest.moc"
