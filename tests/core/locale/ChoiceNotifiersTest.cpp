/*
 * Tests the stored language and time zone choices from the INI file up to the language the client
 * shows. A first read of a provider gives none and queues the load, which takes effect in
 * drainMicrotasks; a set call changes state and store at once. The tests therefore write to the
 * store first, read, and then drain. The files share one temporary directory for the whole run, so
 * a new test needs a file name of its own.
 */
#include "core/locale/LanguageController.h"
#include "core/locale/LocaleNotifier.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using ch::Language;
using ch::PreferenceStore;
using ch::ProviderContainer;

namespace {

// A container whose preference store is a real INI file.
struct Fixture {
    explicit Fixture(const QString& path)
        : store(std::make_shared<PreferenceStore>(path))
        , container({ch::overrideWithValue(ch::preferenceStoreProvider, store)})
    {
    }
    // Declared before the container because members are initialised in this order and the
    // container's override takes the store. The test and the providers share this one object, so
    // values set here are what the load finds.
    std::shared_ptr<PreferenceStore> store;
    ProviderContainer container;
};

} // namespace

class ChoiceNotifiersTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir_.isValid()); }

    void localeStartsAsNoneAndLoadsTheStoredCode();
    void localeKeepsAnUnsupportedStoredCode();
    void setLocalePublishesAtOnceAndStoresTheCode();
    void choiceBeforeTheLoadWins();
    void languageFollowsTheStoredChoiceAfterARestart();
    void timezoneLoadsSetsAndRemoves();

private:
    QString file(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir_;
};

void ChoiceNotifiersTest::localeStartsAsNoneAndLoadsTheStoredCode()
{
    {
        Fixture empty(file("empty.ini"));
        QCOMPARE(empty.container.read(ch::localeProvider), std::nullopt);
        ch::drainMicrotasks();
        QCOMPARE(empty.container.read(ch::localeProvider), std::nullopt);
    }
    Fixture f(file("stored.ini"));
    f.store->setString(u"app_locale"_qs, u"de"_qs);
    QCOMPARE(f.container.read(ch::localeProvider), std::nullopt);
    int heard = 0;
    // Registered before the drain, so it hears the load itself. A failing QCOMPARE in here leaves
    // only the lambda, and the count then stays at 0.
    auto sub = f.container.listen(ch::localeProvider, [&](const std::optional<QString>*, const std::optional<QString>& next) {
        QCOMPARE(next, std::optional(u"de"_qs));
        ++heard;
    });
    ch::drainMicrotasks();
    QCOMPARE(f.container.read(ch::localeProvider), std::optional(u"de"_qs));
    QCOMPARE(heard, 1);
}

void ChoiceNotifiersTest::localeKeepsAnUnsupportedStoredCode()
{
    Fixture f(file("fr.ini"));
    f.store->setString(u"app_locale"_qs, u"fr"_qs);
    // Read only for its effect: it starts the load that the drain completes.
    f.container.read(ch::localeProvider);
    ch::drainMicrotasks();
    QCOMPARE(f.container.read(ch::localeProvider), std::optional(u"fr"_qs));
    QCOMPARE(f.store->getString(u"app_locale"_qs), std::optional(u"fr"_qs));

    // Has to be set before the warning appears, and the test fails if it does not. As the load is
    // already over, the warning must come from the controller.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"\\[locale\\].*\"fr\""_qs));
    ch::LanguageController controller;
    // German as the system language makes the result telling: an unsupported stored code leads to
    // English, not back to the system's language.
    controller.setSystemLanguages({u"de-DE"_qs});
    controller.follow(f.container);
    QCOMPARE(controller.language(), Language::English);
}

void ChoiceNotifiersTest::setLocalePublishesAtOnceAndStoresTheCode()
{
    const QString path = file("choice.ini");
    {
        Fixture f(path);
        f.container.read(ch::localeProvider);
        ch::drainMicrotasks();
        f.container.read(ch::localeProvider.notifier()).setLocale(u"de-AT"_qs);
        QCOMPARE(f.container.read(ch::localeProvider), std::optional(u"de-AT"_qs));
        // State and store differ on purpose: the region stays in the running client, while a
        // restart would load plain "de".
        QCOMPARE(f.store->getString(u"app_locale"_qs), std::optional(u"de"_qs)); // the code alone
        f.store->sync();
    }
    QSettings file(path, QSettings::IniFormat);
    QCOMPARE(file.value(u"app_locale"_qs).toString(), u"de"_qs);
}

void ChoiceNotifiersTest::choiceBeforeTheLoadWins()
{
    Fixture f(file("race.ini"));
    f.store->setString(u"app_locale"_qs, u"en"_qs);
    f.store->setString(u"app_timezone"_qs, u"Europe/Paris"_qs);
    // Reading the notifier queues the load, and the choice arrives before it runs. A load that
    // still published would replace "de-CH" with a stored code, either the old "en" or the "de"
    // just written.
    f.container.read(ch::localeProvider.notifier()).setLocale(u"de-CH"_qs);
    // Choosing none is a choice too, although it equals the state before any load. Europe/Paris
    // must not come back, and the key must go from the store.
    f.container.read(ch::timezoneProvider.notifier()).setTimezone(std::nullopt);
    ch::drainMicrotasks();
    QCOMPARE(f.container.read(ch::localeProvider), std::optional(u"de-CH"_qs));
    QCOMPARE(f.container.read(ch::timezoneProvider), std::nullopt);
    QVERIFY(!f.store->contains(u"app_timezone"_qs));
}

void ChoiceNotifiersTest::languageFollowsTheStoredChoiceAfterARestart()
{
    {
        PreferenceStore previousRun(file("restart.ini"));
        previousRun.setString(u"app_locale"_qs, u"de"_qs);
        previousRun.sync();
    }
    QVERIFY(QFile::copy(file("restart.ini"), file("restart-2.ini"))); // read afresh from disk
    Fixture f(file("restart-2.ini"));
    ch::LanguageController controller;
    controller.setSystemLanguages({u"en-US"_qs});
    controller.follow(f.container);
    // Until the preference is read the client follows the system…
    QCOMPARE(controller.language(), Language::English);
    // Attached after follow, so it counts only the switch caused by the load, not what follow
    // itself did.
    QSignalSpy changed(&controller, &ch::LanguageController::languageChanged);
    ch::drainMicrotasks();
    // … then switches to the stored German.
    QCOMPARE(controller.language(), Language::German);
    QCOMPARE(changed.count(), 1);
    // Shows that the controller also changes the application's translations, not just its own
    // language value.
    QCOMPARE(QCoreApplication::translate("AppDateFormatter", "Today"), u"Heute"_qs);

    f.container.read(ch::localeProvider.notifier()).setLocale(u"en"_qs);
    ch::drainMicrotasks();
    QCOMPARE(controller.language(), Language::English);
    QCOMPARE(QCoreApplication::translate("AppDateFormatter", "Today"), u"Today"_qs);
}

void ChoiceNotifiersTest::timezoneLoadsSetsAndRemoves()
{
    Fixture f(file("zone.ini"));
    // The marker is an ordinary stored string to the notifier and comes back unchanged, distinct
    // from none, which means that there is no key.
    f.store->setString(u"app_timezone"_qs, u"__device__"_qs);
    QCOMPARE(f.container.read(ch::timezoneProvider), std::nullopt);
    ch::drainMicrotasks();
    QCOMPARE(f.container.read(ch::timezoneProvider), std::optional(u"__device__"_qs));

    auto& notifier = f.container.read(ch::timezoneProvider.notifier());
    notifier.setTimezone(u"Asia/Kolkata"_qs);
    QCOMPARE(f.container.read(ch::timezoneProvider), std::optional(u"Asia/Kolkata"_qs));
    QCOMPARE(f.store->getString(u"app_timezone"_qs), std::optional(u"Asia/Kolkata"_qs));

    // None removes the key instead of storing an empty text, so the next load finds nothing.
    notifier.setTimezone(std::nullopt);
    QCOMPARE(f.container.read(ch::timezoneProvider), std::nullopt);
    QVERIFY(!f.store->contains(u"app_timezone"_qs));
}

// No window is used, so a QCoreApplication is enough; the translation lookups above rely on it.
QTEST_GUILESS_MAIN(ChoiceNotifiersTest)
#include "ChoiceNotifiersTest.moc"
