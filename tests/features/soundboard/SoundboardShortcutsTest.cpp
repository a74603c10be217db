// The stored shortcuts and triggers of a server: their JSON forms, reading damaged values, the
// upserts that keep one shortcut per key and per sound, and the trigger lookup.
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"
#include "features/soundboard/SoundboardShortcuts.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace ch;
using T = SoundboardTrigger;

// Qt Test stores table columns as meta types, so this type must be declared before a column or
// QFETCH uses it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<SoundboardTriggerAssignment>)

namespace {

// Alt and Meta stay off in these tests. The id may be written as a character: key('1', true) has
// id 49 and is labelled "Ctrl+1".
HotkeyBinding key(qint64 id, bool ctrl = false, bool shift = false)
{
    return HotkeyBinding{id, ctrl, shift, false, false};
}

// Turns a list into short texts that keep its order, such as "a@Ctrl+1". An entry without a sound,
// such as a combo's, shows "-" in place of the id.
QStringList soundsOf(const QList<SoundboardHotkeyEntry>& list)
{
    QStringList out;
    for (const auto& e : list)
        out << e.soundId.value_or(QStringLiteral("-")) + u'@' + e.binding.label();
    return out;
}

} // namespace

// The tests use a real preference file, in part through the stores and in part by writing raw text
// beneath them, which is how damaged values get in.
class SoundboardShortcutsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;

    // Writes the text as it is, past the stores' own serialising, so it need not be valid JSON.
    void store(const QString& key, const char* json) { prefs->setString(key, QString::fromUtf8(json)); }

private slots:
    void init()
    {
        prefs = std::make_unique<PreferenceStore>(dir.filePath(QStringLiteral("prefs.ini")));
        // The directory lasts for the whole test object, so prefs.ini still holds what the
        // previous test wrote. Emptying it keeps the tests independent of their order.
        for (const QString& k : prefs->keys())
            prefs->remove(k);
    }

    // The key id 0x100000030 is 4294967296 + 48 = 4294967344, too large for 32 bits, so an id
    // narrowed on the way out or back would fail here. The absent combo is written as null, not
    // left out.
    void entryJsonKeepsAllThreeKeysInOrder()
    {
        const SoundboardHotkeyEntry e{key(0x100000030, true), QStringLiteral("s1"), std::nullopt};
        // The comparison is on text because the order of the keys matters; comparing parsed
        // objects would hide a change of order.
        QCOMPARE(QString::fromStdString(e.toJson().dump()),
                 QStringLiteral(R"({"binding":{"keyId":4294967344,"ctrl":true,"shift":false,"alt":false,"meta":false},)"
                                R"("sound_id":"s1","combo_id":null})"));
        const auto back = SoundboardHotkeyEntry::fromJson(
            QJsonDocument::fromJson(QByteArray::fromStdString(e.toJson().dump())).object());
        QCOMPARE(back, std::optional(e));
    }

    // Unlike a shortcut entry, a trigger omits its absent combo and target altogether. "enabled"
    // is still written when false, which matters because a missing value reads as true.
    void triggerJsonLeavesOutAbsentKeys()
    {
        const SoundboardTriggerAssignment a{T::selfMute, QStringLiteral("s1"), std::nullopt, false, std::nullopt};
        QCOMPARE(QString::fromStdString(a.toJson().dump()),
                 QStringLiteral(R"({"trigger":"selfMute","sound_id":"s1","enabled":false})"));
    }

    // The rows draw a line between unknown and wrongly typed. An unfamiliar trigger name still
    // gives a result, and missing or null optional fields take their defaults, but a field of the
    // wrong type, or no trigger at all, rejects the whole element.
    void readingTriggers_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<std::optional<SoundboardTriggerAssignment>>("expected");
        using A = SoundboardTriggerAssignment;
        const auto none = std::optional<A>();
        QTest::newRow("full") << QByteArray(R"({"trigger":"screenshareStop","combo_id":"c","enabled":false,"target_user_id":"u"})")
                              << std::optional(A{T::screenshareStop, std::nullopt, QStringLiteral("c"), false, QStringLiteral("u")});
        QTest::newRow("missing enabled reads as on") << QByteArray(R"({"trigger":"selfUnmute","sound_id":"s"})")
                                                     << std::optional(A{T::selfUnmute, QStringLiteral("s"), std::nullopt, true, std::nullopt});
        // A name this build does not know turns into anyJoin and keeps its sound, so such an entry
        // is not lost on reading.
        QTest::newRow("unknown name reads as anyJoin") << QByteArray(R"({"trigger":"partyTime","sound_id":"s"})")
                                                       << std::optional(A{T::anyJoin, QStringLiteral("s"), std::nullopt, true, std::nullopt});
        // A null "enabled" is treated like a missing one and reads as true, whereas the text "yes"
        // further down is refused.
        QTest::newRow("null ids") << QByteArray(R"({"trigger":"selfMute","sound_id":null,"enabled":null})")
                                  << std::optional(A{T::selfMute, std::nullopt, std::nullopt, true, std::nullopt});
        QTest::newRow("trigger not a text") << QByteArray(R"({"trigger":3})") << none;
        QTest::newRow("trigger missing") << QByteArray(R"({"sound_id":"s"})") << none;
        QTest::newRow("enabled not a truth value") << QByteArray(R"({"trigger":"selfMute","enabled":"yes"})") << none;
        QTest::newRow("sound id a number") << QByteArray(R"({"trigger":"selfMute","sound_id":7})") << none;
    }

    void readingTriggers()
    {
        QFETCH(QByteArray, element);
        QFETCH(std::optional<SoundboardTriggerAssignment>, expected);
        QCOMPARE(SoundboardTriggerAssignment::fromJson(QJsonDocument::fromJson(element).object()), expected);
    }

    // A damaged element is left out and the rest still count; text that is no list reads as
    // none. Either way the next change writes a readable list again.
    void damagedStoredValues_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("hotkeys");
        QTest::addColumn<int>("triggers");
        QTest::newRow("not JSON") << QByteArray("{oops") << 0 << 0;
        QTest::newRow("an object, not a list") << QByteArray(R"({"binding":{}})") << 0 << 0;
        // Each object carries shortcut and trigger fields together, so one text can test both
        // stores. Of the four elements, the bare 7 and the one with a text keyId and a numeric
        // trigger are dropped, which leaves two for each store.
        QTest::newRow("one bad element among good ones")
            << QByteArray(R"([{"binding":{"keyId":49,"ctrl":true},"sound_id":"a","combo_id":null,"trigger":"selfMute"},)"
                          R"(7,{"binding":{"keyId":"x"},"trigger":1},)"
                          R"({"binding":{"keyId":50.9},"sound_id":"b","trigger":"selfUnmute","enabled":true}])")
            << 2 << 2;
    }

    void damagedStoredValues()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, hotkeys);
        QFETCH(int, triggers);
        // The same text goes under both keys, and each store picks out the fields it knows.
        store(SoundboardHotkeyStore::key(QStringLiteral("srv")), stored.constData());
        store(SoundboardTriggerStore::key(QStringLiteral("srv")), stored.constData());
        SoundboardHotkeyStore keys(*prefs);
        SoundboardTriggerStore trig(*prefs);
        const auto loaded = keys.load(QStringLiteral("srv"));
        QCOMPARE(loaded.size(), hotkeys);
        QCOMPARE(trig.load(QStringLiteral("srv")).size(), triggers);
        if (hotkeys == 2)
            QCOMPARE(loaded[1].binding.keyId, 50);  // truncated
        // Key 51 and sound "c" match nothing stored, so the upsert must add exactly one: 0 becomes
        // 1 and 2 becomes 3. It also shows that an unreadable value does not block later writing.
        keys.upsert(QStringLiteral("srv"), {key(51), QStringLiteral("c"), std::nullopt});
        QCOMPARE(keys.load(QStringLiteral("srv")).size(), hotkeys + 1);
    }

    // Each row applies its upserts in order, may then remove one sound, and compares the list that
    // remains, including its order.
    void hotkeyUpsertAndRemove_data()
    {
        QTest::addColumn<QList<SoundboardHotkeyEntry>>("steps");
        QTest::addColumn<QString>("removeSound");
        QTest::addColumn<QStringList>("expected");
        using E = SoundboardHotkeyEntry;
        const QString a = QStringLiteral("a"), b = QStringLiteral("b");
        QTest::newRow("two sounds, two keys") << QList<E>{{key('1', true), a, {}}, {key('2', true), b, {}}} << QString()
                                              << QStringList{"a@Ctrl+1", "b@Ctrl+2"};
        // The binding decides here: b arrives with Ctrl+1, which a holds, so a's entry goes and a
        // is left without a shortcut.
        QTest::newRow("a taken key moves to the new sound")
            << QList<E>{{key('1', true), a, {}}, {key('1', true), b, {}}} << QString() << QStringList{"b@Ctrl+1"};
        // The sound decides here: a's Ctrl+1 entry is removed and its new one is appended, so a
        // now stands after b. Triggers behave differently and keep their place.
        QTest::newRow("a new key replaces the sound's old one")
            << QList<E>{{key('1', true), a, {}}, {key('2', true), b, {}}, {key('3'), a, {}}} << QString()
            << QStringList{"b@Ctrl+2", "a@3"};
        // The modifiers belong to a key's identity, so the same id with and without Shift makes
        // two shortcuts that do not displace each other.
        QTest::newRow("Ctrl+1 and Ctrl+Shift+1 are different keys")
            << QList<E>{{key('1', true), a, {}}, {key('1', true, true), b, {}}} << QString()
            << QStringList{"a@Ctrl+1", "b@Ctrl+Shift+1"};
        // Entries with a combo have no sound, so the combo id must be matched in its own right.
        // The second upsert for "c" drops key 1 and leaves "-@2".
        QTest::newRow("a combo keeps one key too")
            << QList<E>{{key('1'), {}, QStringLiteral("c")}, {key('2'), {}, QStringLiteral("c")}} << QString()
            << QStringList{"-@2"};
        QTest::newRow("remove takes the sound's shortcut only")
            << QList<E>{{key('1', true), a, {}}, {key('2', true), b, {}}} << a << QStringList{"b@Ctrl+2"};
    }

    void hotkeyUpsertAndRemove()
    {
        QFETCH(QList<SoundboardHotkeyEntry>, steps);
        QFETCH(QString, removeSound);
        QFETCH(QStringList, expected);
        SoundboardHotkeyStore keys(*prefs);
        for (const auto& e : steps)
            keys.upsert(QStringLiteral("srv"), e);
        if (!removeSound.isEmpty())
            keys.remove(QStringLiteral("srv"), removeSound);
        QCOMPARE(soundsOf(keys.load(QStringLiteral("srv"))), expected);
        // Kept on this computer for every account, one entry per server.
        QVERIFY(prefs->contains(QStringLiteral("soundboard_hotkeys_srv")));
        // The shortcuts are stored per server, so another server's list stays empty after these
        // writes.
        QVERIFY(keys.load(QStringLiteral("other")).isEmpty());
    }

    // Five upserts leave four entries. The second selfMute replaces the first at index 0, while
    // the two specificUserJoins entries differ in target user and both stay, so the identity of a
    // trigger is its kind together with its target.
    void triggerUpsertReplacesInPlace()
    {
        SoundboardTriggerStore trig(*prefs);
        const QString srv = QStringLiteral("srv");
        trig.upsert(srv, {T::selfMute, QStringLiteral("a"), {}, true, {}});
        trig.upsert(srv, {T::specificUserJoins, QStringLiteral("b"), {}, true, QStringLiteral("u1")});
        trig.upsert(srv, {T::selfUnmute, QStringLiteral("c"), {}, true, {}});
        trig.upsert(srv, {T::selfMute, std::nullopt, {}, false, {}});
        trig.upsert(srv, {T::specificUserJoins, QStringLiteral("d"), {}, true, QStringLiteral("u2")});
        const auto list = trig.load(srv);
        QCOMPARE(list.size(), 4);
        // The replacement is complete, not a merge: sound "a" is gone because the new assignment
        // had none. The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE(list[0], (SoundboardTriggerAssignment{T::selfMute, std::nullopt, {}, false, {}}));
        QCOMPARE(list[2].trigger, T::selfUnmute);
        QCOMPARE(list[3].targetUserId, std::optional(QStringLiteral("u2")));
    }

    // The trigger travels as an int and is cast back in the test, which spares the enum a meta
    // type declaration. An empty expected sound means that nothing should fire.
    void checkTrigger_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<QString>("joining");
        QTest::addColumn<QString>("expectedSound");
        QTest::newRow("first enabled wins") << int(T::selfMute) << QString() << "m2";
        QTest::newRow("only a disabled one") << int(T::screenshareStart) << QString() << "";
        QTest::newRow("nothing stored") << int(T::channelEmpty) << QString() << "";
        // The entry for u1 comes first in the stored list, yet it is passed over because no
        // joining user is given; the entry without a target answers.
        QTest::newRow("specific user without a joining user: the one without target")
            << int(T::specificUserJoins) << QString() << "anyone";
        QTest::newRow("specific user: that user's") << int(T::specificUserJoins) << "u1" << "u1sound";
        // A named user needs an exact match. For u9 the entry without a target does not step in,
        // so nothing fires.
        QTest::newRow("specific user: nobody else's") << int(T::specificUserJoins) << "u9" << "";
    }

    void checkTrigger()
    {
        QFETCH(int, trigger);
        QFETCH(QString, joining);
        QFETCH(QString, expectedSound);
        // For selfMute, m1 is first but disabled and is skipped, m2 has no "enabled" and so counts
        // as on, and m3 is not reached.
        store(SoundboardTriggerStore::key(QStringLiteral("srv")),
              R"([{"trigger":"selfMute","sound_id":"m1","enabled":false},{"trigger":"selfMute","sound_id":"m2"},
                  {"trigger":"selfMute","sound_id":"m3"},{"trigger":"screenshareStart","sound_id":"s","enabled":false},
                  {"trigger":"specificUserJoins","sound_id":"u1sound","target_user_id":"u1"},
                  {"trigger":"specificUserJoins","sound_id":"anyone"}])");
        // The ch:: prefix is needed because this test method has the same name and would hide the
        // free function.
        const auto fired = ch::checkTrigger(*prefs, QStringLiteral("srv"), T(trigger),
                                            joining.isEmpty() ? std::nullopt : std::optional(joining));
        QCOMPARE(fired ? fired->soundId.value_or(QString()) : QString(), expectedSound);
        QVERIFY(!fired || fired->enabled);
        // Another server's triggers never mix in.
        QVERIFY(!ch::checkTrigger(*prefs, QStringLiteral("other"), T(trigger), std::nullopt));
    }

    // Two increments must give 2, but the notifications may be merged before the microtasks are
    // drained, so the test asks for at least one change and not for two.
    void theStampOnlyGrows()
    {
        HotkeyStampNotifier stamp;
        int changes = 0;
        QObject::connect(&stamp, &NotifierBase::changed, [&] { ++changes; });
        stamp.increment();
        stamp.increment();
        drainMicrotasks();
        QCOMPARE(stamp.state(), 2);
        QVERIFY(changes >= 1);
    }
};

// No window or GUI class is involved, so a core application without a display is enough.
QTEST_GUILESS_MAIN(SoundboardShortcutsTest)
#include "SoundboardShortcutsTest.moc"
