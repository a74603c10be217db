/*
 * Checks how LanguageController picks German or English and what a switch does to translated text
 * while the process runs. The resolution table calls the static resolve directly; the other tests
 * build a controller, give it system languages and a chosen locale, and read the outcome through
 * QCoreApplication::translate, a live QML object or captured warnings. Translators and the message
 * handler belong to the whole process, so tests share that state: a translator left installed
 * would change the texts the next test compares.
 */
#include "core/locale/LanguageController.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using ch::Language;
using ch::LanguageController;

namespace {

// Lives at file level because a Qt message handler is a plain function pointer and cannot carry
// captured state. The test that reads it clears it first.
QStringList capturedWarnings;

void captureWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Messages of other types are dropped, as nothing is forwarded to the previous handler while
    // this one is installed.
    if (type == QtWarningMsg)
        capturedWarnings << message;
}

// When no installed translator knows the text, translate returns the source string itself, so the
// English checks compare with the very text passed in.
QString appText(const char* source)
{
    return QCoreApplication::translate("AppDateFormatter", source);
}

} // namespace

class LanguageControllerTest : public QObject {
    Q_OBJECT

private slots:
    void resolution_data();
    void resolution();
    void switchesTranslatorsAtRunTime();
    void retranslatesQmlInPlace();
    void unknownChosenCodeShowsEnglishAndLogsOnce();
};

void LanguageControllerTest::resolution_data()
{
    QTest::addColumn<std::optional<QString>>("chosen");
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<Language>("expected");
    // An empty optional means that no choice is stored. That differs from a stored code that is
    // not supported, which the last row covers.
    const std::optional<QString> none;
    QTest::newRow("German system") << none << QStringList{u"de-DE"_qs, u"de"_qs} << Language::German;
    QTest::newRow("French system") << none << QStringList{u"fr-FR"_qs} << Language::English;
    // fr-FR is passed over, then de-AT matches by its language part alone, so German wins before
    // en is reached.
    QTest::newRow("first supported preference wins") << none << QStringList{u"fr-FR"_qs, u"de-AT"_qs, u"en"_qs}
                                                     << Language::German;
    QTest::newRow("English before German") << none << QStringList{u"en-GB"_qs, u"de"_qs} << Language::English;
    QTest::newRow("no preferences") << none << QStringList{} << Language::English;
    QTest::newRow("chosen German over English system") << std::optional(u"de"_qs) << QStringList{u"en-US"_qs}
                                                      << Language::German;
    QTest::newRow("chosen English over German system") << std::optional(u"en"_qs) << QStringList{u"de-DE"_qs}
                                                      << Language::English;
    // Falling through to the system list would give German here, so English shows that a stored
    // choice ends the search even when it is not supported.
    QTest::newRow("stored fr is English, not the system") << std::optional(u"fr"_qs) << QStringList{u"de-DE"_qs}
                                                         << Language::English;
}

void LanguageControllerTest::resolution()
{
    QFETCH(std::optional<QString>, chosen);
    QFETCH(QStringList, system);
    QFETCH(Language, expected);
    QCOMPARE(LanguageController::resolve(chosen, system), expected);
}

void LanguageControllerTest::switchesTranslatorsAtRunTime()
{
    const QString qtBase = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_de.qm"_qs;
    // Qt's own German catalogue may not be installed, so the check of Qt's German text depends on
    // this flag; the application's texts are checked regardless.
    const bool haveQtTexts = QFile::exists(qtBase);
    // Read before the controller exists, as the baseline that Qt's own text must return to after
    // German is left and after the controller is gone.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");

    {
        LanguageController controller;
        controller.setSystemLanguages({u"fr-FR"_qs});
        QCOMPARE(controller.language(), Language::English);
        QCOMPARE(appText("Yesterday"), u"Yesterday"_qs);

        // Attached after the system languages are set, so the count starts at zero with English
        // showing.
        QSignalSpy changed(&controller, &LanguageController::languageChanged);
        controller.setChosenLocale(u"de"_qs);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(controller.texts(), ch::Texts(Language::German));
        QCOMPARE(appText("Yesterday"), u"Gestern"_qs);
        if (haveQtTexts)
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Abbrechen"_qs);

        controller.setChosenLocale(u"en"_qs);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(appText("Yesterday"), u"Yesterday"_qs);
        // Shows that switching back also takes out Qt's catalogue and not just the application's.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);

        // From en this is a real change, so the count goes from 2 to 3. The following de resolves
        // to the same German and leaves it at 3.
        controller.setChosenLocale(u"de-CH"_qs);
        QCOMPARE(changed.count(), 3);
        controller.setChosenLocale(u"de"_qs); // same language: nothing to do
        QCOMPARE(changed.count(), 3);
        QCOMPARE(appText("Today"), u"Heute"_qs);
    }
    // A controller that goes away takes its translators with it.
    QCOMPARE(appText("Today"), u"Today"_qs);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
}

void LanguageControllerTest::retranslatesQmlInPlace()
{
    // Locals are destroyed in reverse order: the controller goes first, while the engine
    // registered with it still exists, and the view goes before its component and engine.
    QQmlEngine engine;
    // qsTr takes its context from the file name, so this component reads the formatter's texts.
    QQmlComponent component(&engine);
    // The component is compiled from this string, so nothing has to exist at the URL; it only
    // supplies the file name.
    component.setData(R"(import QtQml
QtObject {
    property string today: qsTr("Today")
    property string language: Qt.uiLanguage
})",
                      QUrl(u"qrc:/probe/AppDateFormatter.qml"_qs));
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));

    LanguageController controller;
    controller.setSystemLanguages({u"de-DE"_qs});
    // The view was created before the controller, so German texts here mean that its existing
    // bindings were evaluated again, not that a new object was made.
    controller.registerEngine(&engine);
    QCOMPARE(view->property("today").toString(), u"Heute"_qs);
    QCOMPARE(view->property("language").toString(), u"de"_qs);

    controller.setChosenLocale(u"en"_qs);
    QCOMPARE(view->property("today").toString(), u"Today"_qs);
    QCOMPARE(view->property("language").toString(), u"en"_qs);

    controller.setChosenLocale(u"de"_qs);
    QCOMPARE(view->property("today").toString(), u"Heute"_qs);
}

void LanguageControllerTest::unknownChosenCodeShowsEnglishAndLogsOnce()
{
    capturedWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
    {
        LanguageController controller;
        controller.setSystemLanguages({u"de-DE"_qs});
        controller.setChosenLocale(u"fr"_qs);
        QCOMPARE(controller.language(), Language::English);
        // A new system list, then leaving fr and coming back to it, gives the controller further
        // occasions to warn about the same code.
        controller.setSystemLanguages({u"de-AT"_qs});
        controller.setChosenLocale(u"de"_qs);
        controller.setChosenLocale(u"fr"_qs);
        QCOMPARE(controller.language(), Language::English);
    }
    // The handler is put back before the results are examined, so later messages take their usual
    // route.
    qInstallMessageHandler(previous);
    // The filter looks for the code in quotes, so unrelated warnings do not disturb the count. A
    // count of 1 also guarantees that first() below has an element.
    QCOMPARE(capturedWarnings.filter(u"\"fr\""_qs).size(), 1);
    QVERIFY2(capturedWarnings.first().contains(u"[locale]"_qs), qPrintable(capturedWarnings.join(u'\n')));
}

QTEST_GUILESS_MAIN(LanguageControllerTest)
#include "LanguageControllerTest.moc"
