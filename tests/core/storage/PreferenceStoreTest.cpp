/*
 * Checks that preferences written through the store come back from an INI file unchanged, and that
 * unusable content is answered with "no value" and not with a wrong one. The data tables name a
 * type as text, and two helpers at the end turn that name into the matching setter or getter, so
 * one test body serves all types. A message handler collects the store's warnings for the whole
 * run; they are cleared before each row, so they can be counted. All tests share one temporary
 * directory, so each has to use file names of its own.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"

#include <limits>

namespace {

// Collects the warnings of the preference store.
QStringList prefsWarnings;
// Handler that was active before the test run; captureHandler passes on to it, and it is put back
// at the end.
QtMessageHandler previousHandler = nullptr;
void captureHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    // The category may be null, so it is tested before it is compared. Only warnings of this one
    // category are collected.
    if (type == QtWarningMsg && ctx.category && QByteArray(ctx.category) == "ch.storage.prefs") {
        prefsWarnings << msg;
        // Collected warnings stop here and do not show up in the test output.
        return;
    }
    // Everything else goes on as before, so other messages stay visible.
    previousHandler(type, ctx, msg);
}

// The file is closed when f goes out of scope, so the content is completely written before the
// caller opens a store on it.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// QSettings caches files it has seen in this process; a copy under a new name is read afresh
// from disk.
QString freshCopy(const QString& path, const QString& newPath)
{
    // QFile::copy does not overwrite an existing target, so a leftover has to go first. A failed
    // copy is reported as an empty path, which the caller checks.
    QFile::remove(newPath);
    if (!QFile::copy(path, newPath))
        return {};
    return newPath;
}

} // namespace

class PreferenceStoreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(captureHandler); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    void init()
    {
        // A row that expects exactly one warning, or none, must not see those of the row before.
        prefsWarnings.clear();
        QVERIFY(dir_.isValid());
    }

    // Every value comes back from the file exactly as written, by the getter of its type.
    void valuesSurviveTheFile_data()
    {
        // The type names have to match those that write() and read() know.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("empty text") << "string" << QVariant(QString(""));
        // In an INI file an unquoted comma separates list items, so this text must not come back
        // as two.
        QTest::newRow("text with comma") << "string" << QVariant(QString("a, b"));
        QTest::newRow("text with INI syntax") << "string" << QVariant(QString("[x]\nk=v;c # \"q\" \\"));
        QTest::newRow("padded text") << "string" << QVariant(QString("  pad  "));
        // QSettings uses this very form for an invalid value; as ordinary text it has to be
        // escaped.
        QTest::newRow("text like a marker") << "string" << QVariant(QString("@Invalid()"));
        QTest::newRow("unicode text") << "string" << QVariant(QString::fromUtf8("Grüße 👋 日本"));
        QTest::newRow("json text") << "string" << QVariant(QString(R"({"x":1.0,"y":2,"w":3.5,"h":4})"));
        QTest::newRow("true") << "bool" << QVariant(true);
        QTest::newRow("false") << "bool" << QVariant(false);
        QTest::newRow("zero") << "int" << QVariant(qint64(0));
        QTest::newRow("negative") << "int" << QVariant(qint64(-1));
        // The limits of qint64. A detour through double would lose them, as it holds integers
        // exactly only up to 2^53.
        QTest::newRow("int64 max") << "int" << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("int64 min") << "int" << QVariant(std::numeric_limits<qint64>::min());
        QTest::newRow("real") << "double" << QVariant(240.5);
        // Has no exact binary form, so it depends on enough digits being written.
        QTest::newRow("tenth") << "double" << QVariant(0.1);
        QTest::newRow("tiny negative") << "double" << QVariant(-3e-7);
        // This row and the next two are easily confused in an INI file, where QSettings reads a
        // list of one item back as plain text. Each has to keep its own form.
        QTest::newRow("empty list") << "list" << QVariant(QStringList{});
        QTest::newRow("list of one empty text") << "list" << QVariant(QStringList{""});
        QTest::newRow("list of one") << "list" << QVariant(QStringList{"server-1"});
        QTest::newRow("list with commas") << "list" << QVariant(QStringList{"a", "b,c", " d e ", "@x"});
    }
    void valuesSurviveTheFile()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        // The directories do not exist before the first row, so the store has to create them.
        // Later rows overwrite the same key in the same file, which is why keys() finds just one.
        const QString path = dir_.filePath("nested/dir/preferences.ini");
        const QString key = PreferenceStore::userKey("user-7", "some_key");
        {
            ch::PreferenceStore store(path);
            write(store, type, key, value);
            QCOMPARE(read(store, type, key), value);  // in memory at once
            // Writes the file now, as the copy below is taken from disk.
            store.sync();
        }
        const QString copy = freshCopy(path, dir_.filePath(QString("copy-%1.ini").arg(QTest::currentDataTag())));
        QVERIFY(!copy.isEmpty());
        ch::PreferenceStore reopened(copy);
        QCOMPARE(read(reopened, type, key), value);
        // The key contains a colon, which has to survive the escaping in the file as well.
        QCOMPARE(reopened.keys(), QStringList{key});
        QVERIFY(prefsWarnings.isEmpty());
    }

    // A stored value of the wrong form is "no value", logged once per key; the rest of the
    // file is still read.
    void malformedValuesAreNoValue_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("type");
        QTest::newRow("bool word") << QByteArray("v=banana") << "bool";
        // A number is no bool merely because it is not zero.
        QTest::newRow("bool number") << QByteArray("v=2") << "bool";
        QTest::newRow("int with letters") << QByteArray("v=12abc") << "int";
        QTest::newRow("int as real") << QByteArray("v=1.5") << "int";
        // Twenty digits, while the largest qint64, 9223372036854775807, has nineteen.
        QTest::newRow("int too large") << QByteArray("v=99999999999999999999") << "int";
        QTest::newRow("int empty") << QByteArray("v=") << "int";
        QTest::newRow("real word") << QByteArray("v=wide") << "double";
        // Qt's own text conversion accepts "nan" and "inf" as doubles, so rejecting them takes a
        // check of its own.
        QTest::newRow("real nan") << QByteArray("v=nan") << "double";
        QTest::newRow("real infinite") << QByteArray("v=inf") << "double";
        // Without quotes QSettings delivers this as a list of two, not as a text.
        QTest::newRow("text that is a list") << QByteArray("v=a, b") << "string";
        QTest::newRow("text that is bytes") << QByteArray("v=@ByteArray(xyz)") << "string";
        QTest::newRow("list that is bytes") << QByteArray("v=@ByteArray(xyz)") << "list";
        QTest::newRow("bool that is a list") << QByteArray("v=true, false") << "bool";
        QTest::newRow("corrupt variant") << QByteArray("v=@Variant(\\0\\0\\0\\x7f\\0)") << "int";
    }
    void malformedValuesAreNoValue()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, type);
        const QString path = dir_.filePath(QString("malformed-%1.ini").arg(QTest::currentDataTag()));
        // Keys in [General] are addressed without a group, so the tests ask for plain "v" and
        // "ok".
        writeFile(path, "[General]\n" + line + "\nok=fine\n");
        ch::PreferenceStore store(path);
        // The key is present although its value is unusable; contains() does not judge the form.
        QVERIFY(store.contains("v"));
        QVERIFY(!read(store, type, "v").isValid());
        // The second read has to fail silently, leaving the single warning of the first.
        QVERIFY(!read(store, type, "v").isValid());
        QCOMPARE(prefsWarnings.size(), 1);
        QVERIFY(prefsWarnings.first().contains("\"v\"") || prefsWarnings.first().contains(" v "));
        // The warning must not reveal the stored value. mid(2) cuts off "v=", leaving for example
        // "banana". For the bare "v=" nothing is left, and every text contains the empty one, so
        // that row is exempt.
        QVERIFY(!prefsWarnings.first().contains(QString::fromLatin1(line.mid(2))) || line.size() <= 2);
        QCOMPARE(store.getString("ok"), std::optional<QString>("fine"));

        // A correct write heals the key (and a later fault is reported again).
        store.setString("v", "text");
        QCOMPARE(store.getString("v"), std::optional<QString>("text"));
    }

    void garbageFileDoesNotCrash()
    {
        const QString path = dir_.filePath("garbage.ini");
        QByteArray junk;
        // 131 is odd, so the bytes run through all 256 values before repeating, 16 times in total.
        // They start with 7, 138, 13, so the content is the same in every run.
        for (int i = 0; i < 4096; ++i)
            junk.append(char((i * 131 + 7) % 256));
        writeFile(path, junk);
        ch::PreferenceStore store(path);
        // Whatever keys the parser finds are read with every getter. The results do not matter,
        // only that the calls return.
        for (const QString& k : store.keys()) {
            store.getString(k);
            store.getBool(k);
            store.getInt(k);
            store.getDouble(k);
            store.getStringList(k);
        }
        QCOMPARE(store.getBool("app_locale"), std::nullopt);
        // The store has to remain usable after loading such a file.
        store.setBool("ok", true);
        QCOMPARE(store.getBool("ok"), std::optional<bool>(true));
    }

    void containsRemoveAndKeys()
    {
        ch::PreferenceStore store(dir_.filePath("keys.ini"));
        QCOMPARE(PreferenceStore::userKey("u1", "soundboard_ignored_users"), QStringLiteral("u1:soundboard_ignored_users"));
        store.setString("app_locale", "de");
        store.setStringList(PreferenceStore::userKey("u1", "soundboard_ignored_users"), {"x"});
        store.setInt("layout_member_width", 240);
        QVERIFY(store.contains("app_locale"));
        QVERIFY(!store.contains("app_timezone"));
        QCOMPARE(store.getString("app_timezone"), std::nullopt);
        // Sorted first, so the comparison does not depend on the order in which the keys are
        // listed.
        QStringList keys = store.keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"app_locale", "layout_member_width", "u1:soundboard_ignored_users"}));

        store.remove("app_locale");
        // QSettings::remove with an empty key would delete all entries, so the store has to stop
        // it. Of three keys, two remain.
        store.remove("");  // not "everything"
        QVERIFY(!store.contains("app_locale"));
        QCOMPARE(store.keys().size(), 2);
        // An empty key is not written either; the count stays the same.
        store.setString("", "x");
        QCOMPARE(store.keys().size(), 2);
    }

    // Writes reach the file from the event loop without an explicit sync.
    void writesReachTheFileWithoutSync()
    {
        const QString path = dir_.filePath("lazy.ini");
        ch::PreferenceStore store(path);
        store.setString("app_locale", "de");
        // Runs the event loop while it waits and calls the lambda again on each try, which opens
        // the file anew, until the line has arrived or the time is up.
        QTRY_VERIFY([&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) && f.readAll().contains("app_locale=de");
        }());
    }

    void providerCanBeOverriddenWithATestStore()
    {
        auto store = std::make_shared<ch::PreferenceStore>(dir_.filePath("provider.ini"));
        ch::ProviderContainer c({ch::overrideWithValue(ch::preferenceStoreProvider, store)});
        c.read(ch::preferenceStoreProvider)->setBool("diagnostics_consent", true);
        // An auto-dispose provider without listeners would be gone after this drain.
        ch::drainMicrotasks();
        QVERIFY(c.exists(ch::preferenceStoreProvider));  // kept alive
        // Compares the pointers: the container hands out the very store it was given, so what was
        // written through it is visible in the test's own store.
        QCOMPARE(c.read(ch::preferenceStoreProvider).get(), store.get());
        QCOMPARE(store->getBool("diagnostics_consent"), std::optional<bool>(true));
    }

private:
    using PreferenceStore = ch::PreferenceStore;

    // Any type name not listed is treated as a list, so a new type needs its branch both here and
    // in read().
    static void write(ch::PreferenceStore& s, const QString& type, const QString& key, const QVariant& v)
    {
        if (type == "string")
            s.setString(key, v.toString());
        else if (type == "bool")
            s.setBool(key, v.toBool());
        else if (type == "int")
            s.setInt(key, v.toLongLong());
        else if (type == "double")
            s.setDouble(key, v.toDouble());
        else
            s.setStringList(key, v.toStringList());
    }
    // The value as a QVariant of the written type; invalid for "no value".
    static QVariant read(const ch::PreferenceStore& s, const QString& type, const QString& key)
    {
        // Turns an empty optional into an invalid QVariant, which keeps "no value" distinct from
        // stored values such as false, 0 or an empty text.
        auto wrap = [](const auto& opt) { return opt ? QVariant::fromValue(*opt) : QVariant(); };
        if (type == "string")
            return wrap(s.getString(key));
        if (type == "bool")
            return wrap(s.getBool(key));
        if (type == "int")
            return wrap(s.getInt(key));
        if (type == "double")
            return wrap(s.getDouble(key));
        return wrap(s.getStringList(key));
    }

    // Removed with its content when the test object ends.
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(PreferenceStoreTest)
#include "PreferenceStoreTest.moc"
