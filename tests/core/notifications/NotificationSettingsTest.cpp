// The notification settings and mute lists against a real preference file: the stored forms, the
// carry-over of the older single-sound setting, the version bump of the sound choice, setters that
// race the load, and mute lists that survive a sign-out.
#include "core/auth/UserSession.h"
#include "core/notifications/MutePreferences.h"
#include "core/notifications/NotificationSettingsNotifier.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"
#include "support/TaskRunner.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ch;

// Each test gets an empty preference file, and the containers made within a test share that one
// store. Building a second container on it therefore acts like a new start of the app with the
// earlier data.
class NotificationSettingsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<PreferenceStore> store;

    // The user id decides which stored mute lists the notifier works on, so passing another id
    // stands for another user on the same device.
    std::unique_ptr<ProviderContainer> container(std::optional<QString> userId = QStringLiteral("u1"))
    {
        return std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(preferenceStoreProvider, store),
            overrideWith(mutePreferencesProvider, [userId](Ref& ref) {
                return std::make_unique<MutePreferencesNotifier>(ref, userId);
            }),
        });
    }

    // The first read creates the notifier and sets off its load, the drain lets the load finish,
    // and the second read returns the result. A single read could return the defaults from before
    // the load.
    NotificationSettings loaded(ProviderContainer& c)
    {
        c.read(notificationSettingsProvider);
        drainMicrotasks();
        return c.read(notificationSettingsProvider);
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        store = std::make_shared<PreferenceStore>(dir->filePath(QStringLiteral("prefs.ini")));
    }

    void defaultsWithAnEmptyStore()
    {
        auto c = container();
        const NotificationSettings s = loaded(*c);
        QCOMPARE(s, NotificationSettings());
        QCOMPARE(s.selectedSound(), MessageSound::ping);
        // The two sound fields differ from the start: messages in the app play ping, while the
        // sound choice is the system default.
        QCOMPARE(s.soundChoice().kind(), SoundKind::systemDefault);
        QCOMPARE(s.ringtoneChoice(), NotificationSoundChoice(SoundKind::bundled, QStringLiteral("ringCalm"),
                                                             std::nullopt, QStringLiteral("Calm")));
        QCOMPARE(s.channelVersion(), 1);
        QVERIFY(s.soundEnabled() && s.categoryDms() && s.categoryFriends() && s.categoryMentions());
        // Loading must not write the defaults back, or a later start could not tell an untouched
        // choice from a chosen one.
        QVERIFY(!store->contains(NotificationKeys::soundChoice));
    }

    void olderSingleSoundSettingIsCarriedOver()
    {
        store->setString(NotificationKeys::selectedSound, QStringLiteral("bell"));
        // Starts at 4 so that the reset shows: the carry-over expects version 1 again, both in the
        // state and in the store.
        store->setInt(NotificationKeys::channelVersion, 4);
        auto c = container();
        const NotificationSettings s = loaded(*c);
        const NotificationSoundChoice bell(SoundKind::bundled, QStringLiteral("bell"), std::nullopt, QStringLiteral("Bell"));
        QCOMPARE(s.soundChoice(), bell);
        QCOMPARE(s.selectedSound(), MessageSound::bell);
        QCOMPARE(s.channelVersion(), 1);
        // The new form must also reach the store, so that the next load finds it and does not
        // carry the old value over again.
        QCOMPARE(NotificationSoundChoice::fromJsonText(store->getString(NotificationKeys::soundChoice).value()), bell);
        QCOMPARE(store->getInt(NotificationKeys::channelVersion), 1);
    }

    // An expected value of none means the text is unreadable as a whole; the other rows are read,
    // if need be with a replaced kind.
    void storedChoiceReading_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<std::optional<NotificationSoundChoice>>("expected");
        const auto none = std::optional<NotificationSoundChoice>();
        QTest::newRow("bundled") << R"({"kind":"bundled","bundledId":"pop","label":"Pop"})"
                                 << std::optional(NotificationSoundChoice(SoundKind::bundled, QStringLiteral("pop"),
                                                                          std::nullopt, QStringLiteral("Pop")));
        QTest::newRow("silent device sound") << R"({"kind":"device","deviceUri":""})"
                                             << std::optional(NotificationSoundChoice(SoundKind::device, std::nullopt, QString()));
        // An unknown kind becomes the system default without losing the rest, here the label "x".
        // A label of the wrong type, two rows down, spoils the whole choice instead.
        QTest::newRow("unknown kind") << R"({"kind":"chord","label":"x"})"
                                      << std::optional(NotificationSoundChoice(SoundKind::systemDefault, std::nullopt,
                                                                               std::nullopt, QStringLiteral("x")));
        QTest::newRow("missing kind") << "{}" << std::optional(NotificationSoundChoice(SoundKind::systemDefault));
        QTest::newRow("label not a string") << R"({"kind":"bundled","label":3})" << none;
        // This is valid JSON but not an object, so parsing alone is not enough to accept a text.
        QTest::newRow("a list") << R"(["bundled"])" << none;
        QTest::newRow("not JSON") << "bell" << none;
    }

    void storedChoiceReading()
    {
        QFETCH(QString, stored);
        QFETCH(std::optional<NotificationSoundChoice>, expected);
        QCOMPARE(NotificationSoundChoice::fromJsonText(stored), expected);
        // The notifier falls back to the default for what cannot be read, for both choices.
        store->setString(NotificationKeys::soundChoice, stored);
        // Both keys get the same text, so one row shows that the fallbacks differ: for unreadable
        // text the sound becomes the system default, the ringtone the default ringtone.
        store->setString(NotificationKeys::ringtoneChoice, stored);
        auto c = container();
        const NotificationSettings s = loaded(*c);
        QCOMPARE(s.soundChoice(), expected.value_or(NotificationSoundChoice(SoundKind::systemDefault)));
        QCOMPARE(s.ringtoneChoice(), expected.value_or(NotificationSettings::defaultRingtone()));
        // Only readable choices have a text to go back to. Writing and reading again must give an
        // equal value, including the rows whose kind was replaced.
        if (expected)
            QCOMPARE(NotificationSoundChoice::fromJsonText(expected->toJsonText()), expected);
    }

    // The version starts at 1, goes to 2 with chime, stays at 2 when chime is set again, and goes
    // to 3 with the device sound.
    void soundChoiceRaisesTheVersionOnlyWhenItChanges()
    {
        auto c = container();
        loaded(*c);
        auto& notifier = c->read(notificationSettingsProvider.notifier());
        const auto chime = NotificationSoundChoice::bundledSound(MessageSound::chime);
        QVERIFY(test::runToEnd(notifier.setSoundChoice(chime)).ok());
        QCOMPARE(notifier.state().channelVersion(), 2);
        QCOMPARE(notifier.state().selectedSound(), MessageSound::chime);
        QVERIFY(test::runToEnd(notifier.setSoundChoice(chime)).ok());
        QCOMPARE(notifier.state().channelVersion(), 2);
        // A device sound keeps the app sound that plays for messages.
        QVERIFY(test::runToEnd(notifier.setSoundChoice(NotificationSoundChoice(SoundKind::device, std::nullopt,
                                                                               QStringLiteral("file:///x.ogg"))))
                    .ok());
        QCOMPARE(notifier.state().channelVersion(), 3);
        QCOMPARE(notifier.state().selectedSound(), MessageSound::chime);
        QCOMPARE(store->getInt(NotificationKeys::channelVersion), 3);
        QCOMPARE(store->getString(NotificationKeys::selectedSound), QStringLiteral("chime"));
    }

    void aSetterBeforeTheLoadLandsOnTopOfIt()
    {
        store->setBool(NotificationKeys::categoryDms, true);
        // Stored as false because the default is true: if the early setter replaced the loaded
        // settings with defaults, this field would show it.
        store->setBool(NotificationKeys::categoryFriends, false);
        auto c = container();
        auto& notifier = c->read(notificationSettingsProvider.notifier());
        QVERIFY(!notifier.isLoaded());
        // Called while isLoaded() is still false, with no drain before it; a drain here would let
        // the load finish and remove the race being tested.
        auto pending = notifier.setCategoryDms(false);
        QVERIFY(test::runToEnd(std::move(pending)).ok());
        QCOMPARE(notifier.state().categoryDms(), false);
        QCOMPARE(notifier.state().categoryFriends(), false);  // the stored value, not the default
        QCOMPARE(store->getBool(NotificationKeys::categoryDms), false);
    }

    // The ringtone provider is a view of one settings field, so a change to another field must not
    // wake its listeners.
    void ringtoneChoiceFollowsOnlyItsField()
    {
        auto c = container();
        loaded(*c);
        int changes = 0;
        auto sub = c->listen(ringtoneChoiceProvider, [&](const auto*, const auto&) { ++changes; });
        auto& notifier = c->read(notificationSettingsProvider.notifier());
        QVERIFY(test::runToEnd(notifier.setCategoryFriends(false)).ok());
        // The drain comes before the count is checked, so a notification that was merely delayed
        // would still be caught.
        drainMicrotasks();
        QCOMPARE(changes, 0);
        QVERIFY(test::runToEnd(notifier.setRingtoneChoice(NotificationSoundChoice::bundledSound(MessageSound::ringPep))).ok());
        drainMicrotasks();
        QCOMPARE(changes, 1);
        QCOMPARE(c->read(ringtoneChoiceProvider).bundledId(), QStringLiteral("ringPep"));
    }

    // A muted server silences a channel only if the caller says which server the channel belongs
    // to; the mute lists do not hold that relation.
    void isMuted_data()
    {
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<std::optional<QString>>("serverId");
        QTest::addColumn<bool>("muted");
        const QStringList s{"s1"}, ch{"c1"}, none;
        QTest::newRow("channel muted") << none << ch << std::optional<QString>() << true;
        QTest::newRow("only its server muted, no server given") << s << none << std::optional<QString>() << false;
        QTest::newRow("only its server muted, server given") << s << none << std::optional<QString>("s1") << true;
        QTest::newRow("another server muted") << s << none << std::optional<QString>("s2") << false;
    }

    void isMuted()
    {
        QFETCH(QStringList, servers);
        QFETCH(QStringList, channels);
        QFETCH(std::optional<QString>, serverId);
        QFETCH(bool, muted);
        // The question is always about c1, and the value class is built directly, so no store or
        // notifier takes part.
        QCOMPARE(MutePreferences(servers, channels).isMuted(QStringLiteral("c1"), serverId), muted);
    }

    void togglingKeepsInsertionOrder()
    {
        auto c = container();
        auto& mutes = c->read(mutePreferencesProvider.notifier());
        // Lets the load finish first, so the toggles below work on the loaded lists.
        drainMicrotasks();
        // The second "a" takes the first one out again and leaves just b. Toggling a once more
        // appends it at the end, hence b, a and not the original order.
        for (const char* id : {"a", "b", "a"})
            mutes.toggleChannel(QString::fromLatin1(id));
        mutes.toggleServer(QStringLiteral("s"));
        QCOMPARE(mutes.state().mutedChannelIds(), QStringList({"b"}));
        mutes.toggleChannel(QStringLiteral("a"));
        QCOMPARE(mutes.state().mutedChannelIds(), QStringList({"b", "a"}));
        QCOMPARE(store->getStringList(MutePreferencesNotifier::channelKey(QStringLiteral("u1"))), QStringList({"b", "a"}));
        // Servers and channels have separate keys per user, so the server toggle must not show up
        // in the channel list.
        QCOMPARE(store->getStringList(MutePreferencesNotifier::serverKey(QStringLiteral("u1"))), QStringList({"s"}));
    }

    // The session reset removes the mute keys at every sign-out; the lists are kept per user so
    // that the same user finds them again.
    void muteListsSurviveASignOutAndEarlierListsAreTakenOver()
    {
        // A list under the key without a user id, as the earlier form kept it.
        store->setStringList(mutedChannelIdsKey, {"old"});
        {
            auto c = container();
            c->read(mutePreferencesProvider);
            drainMicrotasks();
            QCOMPARE(c->read(mutePreferencesProvider).mutedChannelIds(), QStringList({"old"}));
            // Taking the list over removes the shared key; this is also what keeps the next user
            // from inheriting it.
            QVERIFY(!store->contains(mutedChannelIdsKey));
            // Adds a mute after the take-over, so the second container has to find both the old
            // list and a new entry.
            c->read(mutePreferencesProvider.notifier()).toggleServer(QStringLiteral("s9"));
        }
        store->remove(mutedServerIdsKey);  // what the reset does
        store->remove(mutedChannelIdsKey);
        // The first container is gone by the end of the block above, so the lists below can only
        // come from the store.
        auto again = container();
        again->read(mutePreferencesProvider);
        drainMicrotasks();
        QCOMPARE(again->read(mutePreferencesProvider), MutePreferences({"s9"}, {"old"}));
        // A different user on the same store starts with empty lists, which shows that neither the
        // per-user keys nor the taken-over list cross between users.
        auto other = container(QStringLiteral("u2"));
        other->read(mutePreferencesProvider);
        drainMicrotasks();
        QCOMPARE(other->read(mutePreferencesProvider), MutePreferences());
    }
};

// A core application is enough here, as the settings and mute lists use no GUI class.
QTEST_GUILESS_MAIN(NotificationSettingsTest)
#include "NotificationSettingsTest.moc"
