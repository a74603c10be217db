// The user settings as the client shows them, against the local service through the real
// notifiers: the settings page of "/settings" with its categories, the account panel (profile,
// avatar, password), notifications and sounds, language and time zone, privacy, the sessions
// screen and the data-rights page, with their error texts and the German texts.
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QSysInfo>
#include <QtTest>

#include "QmlModules.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/notifications/NotificationSettingsNotifier.h"
#include "core/services/LinkPreviews.h"
#include "core/theme/AppTheme.h"
#include "core/ui/ViewRoutines.h"
#include "devservice/world/AccountData.h"
#include "devservice/world/AccountDemo.h"
#include "features/auth/AuthScreenHarness.h"

using namespace ch;
using namespace ch::test;

namespace {
// Drives the settings pages in a window against a local service in the same process, and compares
// what the items show with the client's state, the stored preferences and the service's journal of
// requests. A test builds a SettingsPage, which signs the demo account in, opens "/settings" and
// empties the journal, so request counts start at zero. It then finds items by object name, sends
// real mouse and key events, and waits with the QTRY macros for answers. The service is shared
// between tests: faults are cleared after each one, while changed account data has to be put back.
const QString kDemoEmail = QStringLiteral("demo@corvidhall.test");
const QString kDemoPassword = QStringLiteral("demo-password");

// The settings page of a signed-in demo account.
class SettingsPage {
public:
    // A failed check in a constructor only returns from it and cannot stop the test. `ready` then
    // stays false, which is why the tests verify it before they touch the page.
    SettingsPage()
    {
        QVERIFY(h.ready);
        // Earlier tests rename the demo user and change the profile in the shared world. Both are
        // reset before the sign-in, so the client receives the reset values with its user.
        h.service.world().userByEmail(kDemoEmail)->displayName = QStringLiteral("Demo");
        h.service.world().part<devservice::AccountData>().profile(h.service.demoUser()->userId) = devservice::AccountProfile{};
        // The returned value is kept only to avoid discarding it; the sign-in is followed through
        // the state instead.
        [[maybe_unused]] auto signIn = h.notifier().login(kDemoEmail, kDemoPassword);
        QTRY_VERIFY(isAuthenticated(h.state()));
        h.go(QStringLiteral("/settings"));
        QTRY_VERIFY(find(QStringLiteral("settingsScreen")));
        QTRY_VERIFY(find(QStringLiteral("accountPanel")));
        // Comes last, so that the requests of the sign-in and of loading the page are not counted
        // by the tests.
        h.control().clearJournal();
        ready = true;
    }

    // Searches the whole window unless `within` narrows it. Names that occur more than once, such
    // as "selectedMark" or the sound rows, need that narrowing to hit the right item.
    QQuickItem* find(const QString& name, QQuickItem* within = nullptr)
    {
        return AuthScreenHarness::findItem(within ? within : h.view->contentItem(), name);
    }
    // Some fields wrap their editor in an item called "input". This returns the editor when there
    // is one, otherwise the named item itself, or null when nothing has that name.
    QQuickItem* field(const QString& name)
    {
        QQuickItem* holder = find(name);
        QQuickItem* input = holder ? AuthScreenHarness::findItem(holder, QStringLiteral("input")) : nullptr;
        return input ? input : holder;
    }
    // A missing item counts as not visible. An item whose parent is hidden does too, because
    // isVisible() reports the effective state.
    bool visible(const QString& name)
    {
        QQuickItem* i = find(name);
        return i && i->isVisible();
    }
    // A missing item yields a marker with its name, so a failed comparison tells which item was
    // not there.
    QString text(const QString& name)
    {
        QQuickItem* i = find(name);
        return i ? i->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }
    // Waits until the item can take a click, then presses at its centre in scene coordinates. The
    // event goes through the window, so an item lying on top would receive it instead. A failed
    // check returns from this helper only; the calling test runs on but is already marked as
    // failed.
    void click(QQuickItem* item)
    {
        QVERIFY(item);
        QTRY_VERIFY(item->isVisible() && item->isEnabled());
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(h.view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    void click(const QString& name) { click(find(name)); }
    // Handles the pending events once after the click. Contents that load later still have to be
    // awaited by the caller.
    void select(const QString& category)
    {
        click(QStringLiteral("settingsCategory_") + category);
        QCoreApplication::processEvents();
    }
    // Replaces the old text instead of adding to it. With an empty `text` only the Backspace is
    // sent, which clears the field.
    void type(QQuickItem* input, const QString& text)
    {
        QVERIFY(input);
        QMetaObject::invokeMethod(input, "selectAll");
        input->forceActiveFocus();
        // Key events go to the item with the active focus, so typing before this holds could reach
        // another field.
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClick(h.view.get(), Qt::Key_Backspace);
        // The characters are sent as text with an unknown key code, so capitals, digits and signs
        // such as "!" need no mapping to keys.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, h.view.get(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Calls a dropdown's handler as picking the item with that value does.
    void pick(const QString& dropdown, const QString& value)
    {
        // The handler is called directly, without opening the popup, so this covers what a choice
        // does and not how the list is operated.
        QQuickItem* d = find(dropdown);
        QVERIFY(d);
        QJSValue handler = d->property("handler").value<QJSValue>();
        QVERIFY(handler.isCallable());
        handler.call({QJSValue(value)});
    }
    // Gives the QObject behind the item's "model" property, or null when the item is missing or
    // holds no such object.
    QObject* model(const QString& holder)
    {
        QQuickItem* i = find(holder);
        return i ? i->property("model").value<QObject*>() : nullptr;
    }
    // Takes the newest request whose path has the given tail. Without one the result is an empty
    // object, so the comparison fails instead of reading past an empty list.
    QJsonObject lastBody(const QByteArray& method, const QString& pathEnd)
    {
        const auto sent = h.requests(method, pathEnd);
        return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().body).object();
    }
    // The data-rights page with its list loaded: its model, or null.
    QObject* openDataRights()
    {
        select(QStringLiteral("dataRights"));
        // The QVERIFY macros return without a value and cannot be used in a method that returns a
        // pointer. Hence the plain waits here and the null that callers must check.
        if (!QTest::qWaitFor([&] { return model(QStringLiteral("dataRightsScreen")) != nullptr; }))
            return nullptr;
        QObject* rights = model(QStringLiteral("dataRightsScreen"));
        // The model exists before its list has arrived; reading "requests" earlier could give an
        // empty list.
        return QTest::qWaitFor([&] { return !rights->property("loading").toBool(); }) ? rights : nullptr;
    }
    // May be called only while someone is signed in. Tests ask again for each check instead of
    // keeping the reference, so they see the user the last answer brought.
    const User& user() { return *authenticatedUser(h.state()); }
    // Makes the service drop matching requests or answer one with an error. An error is used up by
    // the first match, so a second try goes through. Drops go on until clearFaults() is called,
    // which a test must do itself before it expects a success.
    void fault(const QByteArray& method, const QString& path, bool drop, int status = 500)
    {
        devservice::Fault f;
        f.method = method;
        f.path = path;
        f.listener = QStringLiteral("global");
        f.drop = drop;
        // A dropped request may be sent again by the network layer: drop every one.
        f.count = drop ? -1 : 1;
        if (!drop)
            f.reply = devservice::Reply::error(status, QStringLiteral("Service unavailable"), QStringLiteral("unavailable"));
        h.control().injectFault(f);
    }

    // Members are initialised before the constructor body, so the harness already stands on the
    // sign-in page when the body begins.
    AuthScreenHarness h{QStringLiteral("/login")};
    bool ready = false;
};

} // namespace

class SettingsScreensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The style has to be chosen before the first QML that uses Qt Quick Controls is loaded;
        // later calls have no effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppTheme::applyDark();
        // The download opens nowhere but here.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "recordOpened");
        // Handlers are set per scheme and called by name, so `recordOpened` must remain a slot
        // that takes one QUrl.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "recordOpened");
    }

    // Runs after a failed test as well. A drop left behind would otherwise hit requests of the
    // next test, and an address opened earlier would spoil its count.
    void cleanup()
    {
        AuthScreenHarness::sharedService().control().clearFaults();
        opened.clear();
    }

    // ---- the shell ------------------------------------------------------------------------

    void everyCategoryInOrderInBothLanguages()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        // The three lists are matched by index: entry i has the id ids[i] and the labels
        // english[i] and german[i]. A new category needs a place in all of them.
        const QStringList ids{"account", "voiceAudio", "notifications", "languageRegion", "security",
                              "dataRights", "privacy", "soundboard", "overlay"};
        const QStringList english{"Account", "Voice & Audio", "Notifications", "Language & Region", "Security",
                                  "Your data", "Privacy", "Soundboard", "Speaker overlay"};
        const QStringList german{"Konto", "Sprache & Audio", "Benachrichtigungen", "Sprache & Region", "Sicherheit",
                                 "Deine Daten", "Datenschutz", "Soundboard", "Sprecher-Overlay"};
        // Starts below zero so that a first entry at y = 0 passes. After that each entry must lie
        // lower than the one before, which proves the order on screen and not merely that the
        // entries exist.
        qreal lastY = -1;
        for (int i = 0; i < ids.size(); ++i) {
            QQuickItem* entry = p.find(QStringLiteral("settingsCategory_") + ids[i]);
            QVERIFY2(entry, qPrintable(ids[i]));
            QVERIFY(entry->y() > lastY);
            lastY = entry->y();
            QCOMPARE(AuthScreenHarness::findItem(entry, "settingsCategoryLabel")->property("text").toString(), english[i]);
        }
        // Every category opens its panel.
        for (const QString& id : ids) {
            p.select(id);
            // "item" is what the panel's loader has created; it is null while nothing is loaded
            // for the category.
            QTRY_VERIFY2(p.find(QStringLiteral("settingsPanel"))->property("item").value<QQuickItem*>(), qPrintable(id));
        }
        // The loop ended with the last id, so the overlay panel is the one still showing.
        QTRY_VERIFY(p.visible(QStringLiteral("overlayPanel")));
        p.select(QStringLiteral("soundboard"));
        QTRY_VERIFY(p.visible(QStringLiteral("soundboardSettingsCategory")));
        p.select(QStringLiteral("security"));
        QTRY_VERIFY(p.visible(QStringLiteral("sessionsEntry")));

        p.h.setLanguage(QStringLiteral("de"));
        for (int i = 0; i < ids.size(); ++i) {
            // The entries are looked up again, so the check also holds if the switch of language
            // has rebuilt the list.
            QQuickItem* entry = p.find(QStringLiteral("settingsCategory_") + ids[i]);
            QTRY_COMPARE(AuthScreenHarness::findItem(entry, "settingsCategoryLabel")->property("text").toString(), german[i]);
        }
        // Back to English, the language in which the texts of the tests are compared.
        p.h.setLanguage(QStringLiteral("en"));
    }

    void railFollowsTheShellWidthAndHighlightsTheFirstForAnUnknownId_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("labels");
        // The two rows sit on both sides of the limit: 719 still shows icons only, 720 is the
        // first width with labels.
        QTest::newRow("719") << 719 << false;
        QTest::newRow("720") << 720 << true;
    }
    void railFollowsTheShellWidthAndHighlightsTheFirstForAnUnknownId()
    {
        QFETCH(int, width);
        QFETCH(bool, labels);
        SettingsPage p;
        QVERIFY(p.ready);
        QQmlComponent component(p.h.view->engine());
        // The shell is built apart from the page with two made-up categories and an id that
        // neither has. Its panel builder stores the id it is given and builds nothing.
        component.setData("import QtQuick\nimport CorvidHall.Settings\n"
                          "SettingsShell {\n height: 400\n selectedId: 'nothing like it'\n"
                          " property string built\n"
                          " categories: [{ id: 'a', icon: 0, label: 'First' }, { id: 'b', icon: 0, label: 'Second' }]\n"
                          " panelBuilder: function(id) { built = id; return null }\n}\n",
                          QUrl());
        // Declared after the page and the component, so the shell is destroyed before the engine
        // it was created with.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto* shell = qobject_cast<QQuickItem*>(object.get());
        // Without a visual parent in the window the labels would not count as visible. The width
        // is set on the shell itself, so the window's size plays no part.
        shell->setParentItem(p.h.view->contentItem());
        shell->setWidth(width);
        QCOMPARE(shell->property("extended").toBool(), labels);
        QCOMPARE(shell->property("selectedIndex").toInt(), 0);
        // Only the highlight falls back to the first entry. The builder still gets the unknown id
        // unchanged and has to cope with it.
        QCOMPARE(shell->property("built").toString(), QStringLiteral("nothing like it"));
        QQuickItem* first = AuthScreenHarness::findItem(shell, QStringLiteral("settingsCategory_a"));
        QVERIFY(first && first->property("selected").toBool());
        QCOMPARE(AuthScreenHarness::findItem(first, QStringLiteral("settingsCategoryLabel"))->isVisible(), labels);
        // The rail is at least 200 wide with labels and at least 72 without.
        QVERIFY(AuthScreenHarness::findItem(shell, QStringLiteral("settingsRail"))->width() >= (labels ? 200 : 72));
    }

    void signingOutTurnsTheScreenIntoProgress()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        // Signed out from elsewhere while the page is shown (the router may move on later).
        QQuickItem* screen = p.find(QStringLiteral("settingsScreen"));
        // Signing out may replace the page and destroy this item. The QPointer then turns null,
        // where a plain pointer would dangle.
        QPointer<QQuickItem> progress = AuthScreenHarness::findItem(screen, QStringLiteral("settingsProgress"));
        QVERIFY(progress && !progress->isVisible());
        [[maybe_unused]] auto out = p.h.notifier().logout();
        // Either outcome is accepted: the page has gone, or it still stands and shows the progress
        // item.
        QTRY_VERIFY(!progress || progress->isVisible());
    }

    void anUpdateCheckThatCannotRunIsNotReportedAsUpToDate()
    {
        // No updater runs in this process, so the check cannot reach a feed.
        SettingsPage p;
        QVERIFY(p.ready);
        p.click(QStringLiteral("updateEntry"));
        // The message must say that the check failed, since silence or a success text would hide
        // that nothing was looked up.
        QTRY_COMPARE(p.h.snackBarText(), QStringLiteral("Could not check for updates. Try again later."));
    }

    // ---- account --------------------------------------------------------------------------

    void profileSaveSendsTheNameAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        const QString refused = QStringLiteral("Display name must be 1 to 32 characters");
        // The client sends the blanks as typed and the service trims them, so the request holds "
        // Raven  " while the user ends up as "Raven".
        QTest::newRow("a name with blanks") << " Raven  " << "";
        QTest::newRow("empty") << "" << refused;
        QTest::newRow("only spaces") << "   " << refused;
        // 33 characters are one more than the 32 the message allows.
        QTest::newRow("over the limit") << QString(33, u'x') << refused;
    }
    void profileSaveSendsTheNameAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        SettingsPage p;
        QVERIFY(p.ready);
        p.type(p.find(QStringLiteral("displayNameField")), typed);
        p.click(QStringLiteral("saveProfileButton"));
        // Refused names are sent as well: the page does not judge the name itself, and the error
        // text comes from the service's answer.
        QTRY_COMPARE(p.h.requests("PATCH", QStringLiteral("/me/profile")).size(), 1);
        // The whole body is compared, so an extra field that would overwrite other parts of the
        // profile makes this fail.
        QCOMPARE(p.lastBody("PATCH", QStringLiteral("/me/profile")), QJsonObject({{"display_name", typed}}));
        // The button is enabled again once the answer has been handled, so the checks below need
        // no waiting of their own.
        QTRY_VERIFY(p.find(QStringLiteral("saveProfileButton"))->isEnabled());
        QCOMPARE(p.text(QStringLiteral("profileError")), error);
        if (error.isEmpty()) {
            QCOMPARE(p.user().displayName(), QStringLiteral("Raven"));
            QCOMPARE(p.h.snackBarText(), QStringLiteral("Profile updated"));
        } else {
            QCOMPARE(p.user().displayName(), QStringLiteral("Demo"));
        }
        // What was typed stays.
        QCOMPARE(p.find(QStringLiteral("displayNameField"))->property("text").toString(), typed);
    }

    void networkGoingAwayKeepsTheTypedNameAndTheOldUser()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        p.fault("PATCH", QStringLiteral("/api/v1/me/profile"), true);
        p.type(p.find(QStringLiteral("displayNameField")), QStringLiteral("Rook"));
        p.click(QStringLiteral("saveProfileButton"));
        // The wording depends on how the connection broke, so only the presence of a text is
        // required.
        QTRY_VERIFY(!p.text(QStringLiteral("profileError")).isEmpty());
        QCOMPARE(p.user().displayName(), QStringLiteral("Demo"));
        // The edit must survive a failed save, or the user would have to type it again.
        QCOMPARE(p.find(QStringLiteral("displayNameField"))->property("text").toString(), QStringLiteral("Rook"));
    }

    void passwordChange_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirmation");
        // Tells whether a request may leave the client. Mistakes the page can see for itself must
        // not reach the service.
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("error");
        QTest::newRow("confirmation differs") << kDemoPassword << "new-password-1" << "new-password-2" << false << "New passwords do not match";
        // The new password is empty and also differs from the confirmation. The expected text
        // shows that the comparison is made before the check for emptiness.
        QTest::newRow("new empty, confirmation not") << kDemoPassword << "" << "x" << false << "New passwords do not match";
        // Two empty fields match, so this row passes the comparison and reaches the second check.
        QTest::newRow("both empty") << kDemoPassword << "" << "" << false << "New password cannot be empty";
        // Both local checks pass here; only the service can tell that the current password is
        // wrong.
        QTest::newRow("wrong current password") << "wrong-password" << "new-password-1" << "new-password-1" << true << "Current password is incorrect";
        QTest::newRow("changed") << kDemoPassword << "new-password-1" << "new-password-1" << true << "";
    }
    void passwordChange()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, confirmation);
        QFETCH(bool, sent);
        QFETCH(QString, error);
        SettingsPage p;
        QVERIFY(p.ready);
        // The password fields wrap their editors, so the text goes to the inner input that field()
        // finds.
        p.type(p.field(QStringLiteral("currentPasswordField")), current);
        p.type(p.field(QStringLiteral("newPasswordField")), next);
        p.type(p.field(QStringLiteral("confirmPasswordField")), confirmation);
        p.click(QStringLiteral("changePasswordButton"));
        if (sent)
            QTRY_COMPARE(p.h.requests("POST", QStringLiteral("/auth/change-password")).size(), 1);
        QTRY_VERIFY(p.find(QStringLiteral("changePasswordButton"))->isEnabled());
        QTRY_COMPARE(p.text(QStringLiteral("passwordError")), error);
        // Checked after the error has appeared, when the press has been dealt with and a request
        // would already be in the journal.
        if (!sent)
            QCOMPARE(p.h.requests("POST", QStringLiteral("/auth/change-password")).size(), 0);
        if (sent && error.isEmpty()) {
            QCOMPARE(p.text(QStringLiteral("passwordSuccess")), QStringLiteral("Password changed successfully"));
            // After a success the fields are emptied, so no password stays on the page.
            QCOMPARE(p.field(QStringLiteral("newPasswordField"))->property("text").toString(), QString());
            QCOMPARE(p.field(QStringLiteral("currentPasswordField"))->property("text").toString(), QString());
            devservice::World& world = p.h.service.world();
            // Asks the service's world directly, because the success text alone would not prove
            // that the new password was stored.
            QVERIFY(world.checkPassword(*world.userByEmail(kDemoEmail), next));
            // The world outlives this page. Without the old password the next SettingsPage could
            // not sign in.
            world.setPassword(*world.userByEmail(kDemoEmail), kDemoPassword);
        } else {
            // The typed values stay for another try.
            QCOMPARE(p.field(QStringLiteral("currentPasswordField"))->property("text").toString(), current);
        }
    }

    void strengthMeterAndMismatchHint()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        // With no new password typed there is nothing to rate, and the meter stays hidden.
        QVERIFY(!p.visible(QStringLiteral("strengthMeter")));
        // Seven letters rate as Weak, and one more makes Fair, so the step lies at eight
        // characters.
        p.type(p.field(QStringLiteral("newPasswordField")), QStringLiteral("abcdefg"));
        QTRY_COMPARE(p.text(QStringLiteral("strengthLevel")), QStringLiteral("Weak"));
        p.type(p.field(QStringLiteral("newPasswordField")), QStringLiteral("abcdefgh"));
        QTRY_COMPARE(p.text(QStringLiteral("strengthLevel")), QStringLiteral("Fair"));
        // Twelve characters with a capital, small letters, digits and a sign reach Strong, where
        // the bar fills its whole track.
        p.type(p.field(QStringLiteral("newPasswordField")), QStringLiteral("Abcdefgh12!x"));
        QTRY_COMPARE(p.text(QStringLiteral("strengthLevel")), QStringLiteral("Strong"));
        QQuickItem* bar = p.find(QStringLiteral("strengthBar"));
        QCOMPARE(bar->width(), bar->parentItem()->width());
        // "Abc" is the beginning of the new password and still counts as a mismatch. The hint
        // appears while typing, before the button is pressed.
        p.type(p.field(QStringLiteral("confirmPasswordField")), QStringLiteral("Abc"));
        QQuickItem* confirm = p.find(QStringLiteral("confirmPasswordField"));
        // Several fields may have an item called "fieldError", so the search stays inside the
        // confirmation field.
        QTRY_COMPARE(AuthScreenHarness::findItem(confirm, QStringLiteral("fieldError"))->property("text").toString(),
                     QStringLiteral("Passwords do not match"));
    }

    void avatarUploadShowsProgressAndItsFailures()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        QObject* account = p.find(QStringLiteral("settingsScreen"))->property("account").value<QObject*>();
        QVERIFY(account);
        // A small PNG made in memory gives the service a real image to accept, with no file needed
        // beside the test.
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");

        QMetaObject::invokeMethod(account, "uploadAvatar", Q_ARG(QByteArray, png));
        // The call runs directly in this thread, so the busy flag is already set when it returns.
        // These checks must stay before the first wait, or the upload could be over.
        QVERIFY(account->property("uploadingAvatar").toBool());
        QVERIFY(p.visible(QStringLiteral("avatarUploadCover")));
        // The badge gives way to the cover during the upload and returns afterwards.
        QVERIFY(!p.visible(QStringLiteral("avatarBadge")));
        QTRY_VERIFY(!account->property("uploadingAvatar").toBool());
        QCOMPARE(account->property("profileError").toString(), QString());
        QVERIFY(p.user().avatarHash().has_value());
        QVERIFY(p.visible(QStringLiteral("avatarBadge")));

        // Broken off half-way, or refused: the panel says so and the avatar stays.
        const auto hash = p.user().avatarHash();
        p.fault("POST", QStringLiteral("/api/v1/me/avatar"), true);
        QMetaObject::invokeMethod(account, "uploadAvatar", Q_ARG(QByteArray, png));
        QTRY_VERIFY(!account->property("uploadingAvatar").toBool());
        QVERIFY(!p.text(QStringLiteral("profileError")).isEmpty());
        // A failed upload must leave the earlier avatar in place, so the hash is compared with the
        // one saved before the fault.
        QCOMPARE(p.user().avatarHash(), hash);
        // The drop repeats until cleared; left in place, it would also catch the next upload and
        // hide the answer about the size.
        p.h.control().clearFaults();
        // 9 * 1024 * 1024 is 9437184 bytes, all the letter x. They are no image either, but the
        // size is what gets reported.
        QMetaObject::invokeMethod(account, "uploadAvatar", Q_ARG(QByteArray, QByteArray(9 * 1024 * 1024, 'x')));
        QTRY_VERIFY(!account->property("uploadingAvatar").toBool());
        QCOMPARE(p.text(QStringLiteral("profileError")), QStringLiteral("Image too large"));
    }

    // ---- notifications --------------------------------------------------------------------

    void switchesStoreThroughTheirOwners()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        p.select(QStringLiteral("notifications"));
        QTRY_VERIFY(p.find(QStringLiteral("notificationsPanel")));
        const NotificationSettings& settings = p.h.container->read(notificationSettingsProvider);
        // The click below flips the switch, so the check for "off" means something only if it
        // starts on.
        QVERIFY(settings.categoryDms());
        p.click(QStringLiteral("switch_categoryDms"));
        // The provider is read again, since a change may put a new settings object in place of the
        // one read above.
        QTRY_VERIFY(!p.h.container->read(notificationSettingsProvider).categoryDms());
        // State and storage are checked separately: a switch that only changed the state would be
        // lost at the next start.
        QCOMPARE(p.h.preferences->getBool(QStringLiteral("notif_cat_dms")), std::optional<bool>(false));
        // This switch stores no yes or no of its own: turned off, it sets the notification content
        // to minimal.
        p.click(QStringLiteral("switch_messagePreview"));
        QTRY_COMPARE(p.h.container->read(notificationSettingsProvider).notificationContent(), NotificationContent::minimal);

        // Message sounds off: the message-sound list goes, the ringtone list stays.
        QVERIFY(p.visible(QStringLiteral("notif_sound_choice_list")));
        p.click(QStringLiteral("switch_soundEnabled"));
        QTRY_VERIFY(!p.visible(QStringLiteral("notif_sound_choice_list")));
        QVERIFY(p.visible(QStringLiteral("ringtone_sound_choice_list")));
        // Switched on again to show that the list comes back and was not removed for good.
        p.click(QStringLiteral("switch_soundEnabled"));
        QTRY_VERIFY(p.visible(QStringLiteral("notif_sound_choice_list")));

        // Link previews: the signed-in user's own key.
        p.click(QStringLiteral("switch_linkPreviews"));
        QTRY_VERIFY(!p.h.container->read(linkPreviewsEnabledProvider));
        // The key starts with the user id and a colon, so accounts on one computer keep separate
        // choices.
        QCOMPARE(p.h.preferences->getBool(p.user().userId() + QStringLiteral(":link_previews_enabled")), std::optional<bool>(false));
    }

    void rarityEffectsFollowTheReturnedUser()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        p.select(QStringLiteral("notifications"));
        QTRY_VERIFY(p.find(QStringLiteral("switch_rarityEffects")));
        // The switch shows the opposite of the stored flag: on means that the user has not opted
        // out.
        QVERIFY(p.find(QStringLiteral("switch_rarityEffects"))->property("value").toBool());
        // The fault answers one request with an error, so the first click fails and the second one
        // gets through.
        p.fault("PATCH", QStringLiteral("/api/v1/me/profile"), false);
        p.click(QStringLiteral("switch_rarityEffects"));
        QTRY_COMPARE(p.h.requests("PATCH", QStringLiteral("/me/profile")).size(), 1);
        // A refused change leaves nothing to wait for, because the switch should look as before.
        // The pause gives the answer time to arrive and do harm if it could.
        QTest::qWait(50);
        QVERIFY(p.find(QStringLiteral("switch_rarityEffects"))->property("value").toBool());
        p.click(QStringLiteral("switch_rarityEffects"));
        QTRY_VERIFY(p.user().emojiRarityOptOut());
        // Switching the effects off sends true, since the field is an opt-out.
        QCOMPARE(p.lastBody("PATCH", QStringLiteral("/me/profile")), QJsonObject({{"emoji_rarity_opt_out", true}}));
        QTRY_VERIFY(!p.find(QStringLiteral("switch_rarityEffects"))->property("value").toBool());
    }

    void pickingASoundStoresAndMarksIt()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        p.select(QStringLiteral("notifications"));
        QTRY_VERIFY(p.find(QStringLiteral("sound_chime")));
        // The default message choice is the system's sound: no row is marked.
        QQuickItem* list = p.find(QStringLiteral("notif_sound_choice_list"));
        // The row is searched inside the message list, because the ringtone list has marks of the
        // same name.
        QVERIFY(!AuthScreenHarness::findItem(p.find(QStringLiteral("sound_ping"), list), QStringLiteral("selectedMark"))->isVisible());
        p.click(p.find(QStringLiteral("sound_chime"), list));
        QTRY_COMPARE(p.h.container->read(notificationSettingsProvider).soundChoice().bundledId(), std::optional<QString>(QStringLiteral("chime")));
        QTRY_VERIFY(AuthScreenHarness::findItem(p.find(QStringLiteral("sound_chime"), list), QStringLiteral("selectedMark"))->isVisible());
        QQuickItem* ringtones = p.find(QStringLiteral("ringtone_sound_choice_list"));
        // Unlike the message sound, the ringtone starts with a bundled choice, so one row is
        // marked from the beginning.
        QVERIFY(AuthScreenHarness::findItem(p.find(QStringLiteral("sound_ringCalm"), ringtones), QStringLiteral("selectedMark"))->isVisible());
        p.click(p.find(QStringLiteral("sound_ringPep"), ringtones));
        QTRY_COMPARE(p.h.container->read(notificationSettingsProvider).ringtoneChoice().bundledId(), std::optional<QString>(QStringLiteral("ringPep")));
        // Only the id within the stored text is checked; the rest of its format is left open.
        QVERIFY(p.h.preferences->getString(QStringLiteral("notif_ringtone_choice")).value_or(QString()).contains(u"ringPep"));
        QVERIFY(!p.find(QStringLiteral("sound_ping"), ringtones)); // the lists keep to their kind
    }

    // ---- language, time zone, privacy -----------------------------------------------------

    void languageAndTimezoneSwitchInPlace()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        p.select(QStringLiteral("languageRegion"));
        QTRY_VERIFY(p.find(QStringLiteral("languageDropdown")));
        QCOMPARE(p.find(QStringLiteral("languageDropdown"))->property("displayText").toString(), QStringLiteral("English"));
        p.pick(QStringLiteral("languageDropdown"), QStringLiteral("de"));
        QTRY_COMPARE(p.find(QStringLiteral("languageDropdown"))->property("displayText").toString(), QStringLiteral("Deutsch"));
        // The label lies in the category rail, outside the panel with the dropdown, which shows
        // that the whole page changes language and not just the panel.
        QTRY_COMPARE(AuthScreenHarness::findItem(p.find(QStringLiteral("settingsCategory_account")), "settingsCategoryLabel")->property("text").toString(),
                     QStringLiteral("Konto"));
        QCOMPARE(p.h.preferences->getString(QStringLiteral("app_locale")), std::optional<QString>(QStringLiteral("de")));
        // Nothing is chosen yet, so the dropdown shows its text for the device's own time zone,
        // already in German.
        QCOMPARE(p.find(QStringLiteral("timezoneDropdown"))->property("displayText").toString(), QStringLiteral("Gerätestandard"));
        // A stored language the client has no texts for shows the language it runs in.
        p.h.setLanguage(QStringLiteral("fr"));
        QTRY_COMPARE(p.find(QStringLiteral("languageDropdown"))->property("displayText").toString(), QStringLiteral("English"));
        p.h.setLanguage(QStringLiteral("en"));

        p.pick(QStringLiteral("timezoneDropdown"), QStringLiteral("Europe/Berlin"));
        // Read without waiting: the choice has to reach the provider within the handler's call.
        QCOMPARE(p.h.container->read(timezoneProvider), std::optional<QString>(QStringLiteral("Europe/Berlin")));
        // Only the start is compared, so whatever follows the city's name in the entry may change.
        QTRY_VERIFY(p.find(QStringLiteral("timezoneDropdown"))->property("displayText").toString().startsWith(u"Berlin"));
        p.pick(QStringLiteral("timezoneDropdown"), QString());
        QCOMPARE(p.h.container->read(timezoneProvider), std::nullopt);
        // Going back to the device's zone removes the key instead of storing an empty value, which
        // keeps "not chosen" apart from a chosen zone.
        QVERIFY(!p.h.preferences->contains(QStringLiteral("app_timezone")));
    }

    void theOverlayTitleFollowsALanguageSwitch()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        // The title is handed over as finished English text. The bar must still show the German
        // title later, so it cannot simply keep the string it was given.
        ViewRoutines::instance()->showSettingsOverlay(QStringLiteral("qrc:/CorvidHall/Settings/SettingsScreen.qml"),
                                                      QStringLiteral("User Settings"));
        QTRY_COMPARE(p.text(QStringLiteral("chromeBarTitle")), QStringLiteral("User Settings"));
        p.h.setLanguage(QStringLiteral("de"));
        QTRY_COMPARE(p.text(QStringLiteral("chromeBarTitle")), QStringLiteral("Benutzereinstellungen"));
        p.h.setLanguage(QStringLiteral("en"));
        QTRY_COMPARE(p.text(QStringLiteral("chromeBarTitle")), QStringLiteral("User Settings"));
        // The overlay lies above the page in a view stack reached through one shared object, so
        // the test takes away what it has put there.
        ViewRoutines::instance()->popRoot();
        QTRY_VERIFY(!p.find(QStringLiteral("chromeBarTitle")));
    }

    void voicePanelBindsAKeyAndSpeaksBothLanguages()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        p.select(QStringLiteral("voiceAudio"));
        QTRY_VERIFY(p.visible(QStringLiteral("voiceAudioPanel")));
        QObject* voice = p.model(QStringLiteral("voiceAudioPanel"));
        QVERIFY(voice);
        // The page starts with voice activity, where the slider is shown and the key row is
        // hidden.
        QVERIFY(p.visible(QStringLiteral("sensitivitySlider")));
        QVERIFY(!p.visible(QStringLiteral("pttKeyCapture")));
        // Compares the end only, because the button may put something in front of the label.
        QVERIFY(p.text(QStringLiteral("micTestButton")).endsWith(QStringLiteral("Test mic")));

        // Push to talk: the slider gives way to the key row, which takes the next key.
        p.click(QStringLiteral("inputmode_pushToTalk"));
        QTRY_VERIFY(voice->property("pushToTalk").toBool());
        QTRY_VERIFY(p.visible(QStringLiteral("pttKeyCapture")));
        QVERIFY(!p.visible(QStringLiteral("sensitivitySlider")));
        QQuickItem* ptt = p.find(QStringLiteral("pttKeyCapture"));
        // The capture button is searched inside the push-to-talk row, since the name does not say
        // which binding it belongs to.
        p.click(p.find(QStringLiteral("keybind_capture_button"), ptt));
        QTRY_COMPARE(p.find(QStringLiteral("keybind_capture_button"), ptt)->property("text").toString(), QStringLiteral("Press a key…"));
        // The key goes to the window as a real key event, so it passes through the same path as a
        // user's press.
        QTest::keyClick(p.h.view.get(), Qt::Key_F8);
        // An unset key is null, so this wait ends as soon as any key has been taken; the next
        // check tells which one.
        QTRY_VERIFY(!voice->property("pttKey").isNull());
        QCOMPARE(p.find(QStringLiteral("keybind_capture_button"), ptt)->property("text").toString(), QStringLiteral("F8"));

        p.h.setLanguage(QStringLiteral("de"));
        QTRY_VERIFY(p.text(QStringLiteral("micTestButton")).endsWith(QStringLiteral("Mikrofon testen")));
        QCOMPARE(p.find(QStringLiteral("pttKeyCapture"))->property("label").toString(), QStringLiteral("Push-to-Talk-Taste"));
        QCOMPARE(p.text(QStringLiteral("noisefilter_deepfilternet")), QStringLiteral("KI-Rauschunterdrückung (DeepFilterNet)"));
        p.h.setLanguage(QStringLiteral("en"));
        p.click(QStringLiteral("inputmode_voiceActivity"));
        // Back in voice activity the model has to follow the click in this direction too.
        QTRY_VERIFY(!voice->property("pushToTalk").toBool());
    }

    void privacySendsOnlyThePickedValue()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        p.select(QStringLiteral("privacy"));
        QTRY_VERIFY(p.find(QStringLiteral("dmPrivacyDropdown")));
        QCOMPARE(p.find(QStringLiteral("dmPrivacyDropdown"))->property("displayText").toString(), QStringLiteral("Everyone"));
        p.pick(QStringLiteral("dmPrivacyDropdown"), QStringLiteral("friends"));
        QTRY_COMPARE(p.user().dmPrivacy(), QStringLiteral("friends"));
        // The body holds the one changed field. Sending both could overwrite a value that was
        // changed on another device.
        QCOMPARE(p.lastBody("PATCH", QStringLiteral("/users/me/privacy")), QJsonObject({{"dm_privacy", "friends"}}));
        QCOMPARE(p.user().groupAddPrivacy(), QStringLiteral("everyone"));
        QTRY_COMPARE(p.find(QStringLiteral("dmPrivacyDropdown"))->property("displayText").toString(), QStringLiteral("Friends only"));

        // A failed save keeps the old value and says so; the next pick clears it.
        p.fault("PATCH", QStringLiteral("/api/v1/users/me/privacy"), true);
        p.pick(QStringLiteral("groupPrivacyDropdown"), QStringLiteral("mutual"));
        // The drop makes the save fail; the error shows and, as checked below, the user keeps the
        // old value.
        QTRY_VERIFY(p.visible(QStringLiteral("privacyError")));
        QVERIFY(!p.text(QStringLiteral("privacyError")).isEmpty());
        QCOMPARE(p.user().groupAddPrivacy(), QStringLiteral("everyone"));
        // The drop applies to repeated requests as well, so without this the second pick would
        // fail like the first.
        p.h.control().clearFaults();
        p.pick(QStringLiteral("groupPrivacyDropdown"), QStringLiteral("mutual"));
        QTRY_COMPARE(p.user().groupAddPrivacy(), QStringLiteral("mutual"));
        QVERIFY(!p.visible(QStringLiteral("privacyError")));

        // The consent switch.
        p.click(QStringLiteral("diagnosticsConsentSwitch"));
        // The consent counts as given until switched off, so the first click stores false.
        QTRY_COMPARE(p.h.preferences->getBool(QStringLiteral("diagnostics_consent")), std::optional<bool>(false));

        p.h.setLanguage(QStringLiteral("de"));
        QTRY_COMPARE(p.find(QStringLiteral("dmPrivacyDropdown"))->property("displayText").toString(), QStringLiteral("Nur Freunde"));
        p.h.setLanguage(QStringLiteral("en"));
    }

    // The soundboard category: full-window animations of other people's sounds, on until
    // switched off, stored for the whole computer.
    void soundboardReceiveAnimationsSwitch()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        // Takes away a value left from before, so that the next check sees the default and not a
        // stored choice.
        p.h.preferences->remove(QStringLiteral("soundboard_receive_animations"));
        p.select(QStringLiteral("soundboard"));
        QTRY_VERIFY(p.visible(QStringLiteral("receiveAnimations")));
        QCOMPARE(p.find(QStringLiteral("receiveAnimations"))->property("value").toBool(), true);
        p.click(QStringLiteral("receiveAnimations"));
        // The key has no user id in front, unlike the one for link previews, so the choice holds
        // for each account on this computer.
        QTRY_COMPARE(p.h.preferences->getBool(QStringLiteral("soundboard_receive_animations")), std::optional<bool>(false));
        QCOMPARE(p.find(QStringLiteral("receiveAnimations"))->property("value").toBool(), false);
    }

    // ---- sessions -------------------------------------------------------------------------

    void sessionsListRevokeOneAndAllOthers()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        devservice::World& world = p.h.service.world();
        // Only this page's sign-in (the latest) stays, beside the seeded devices.
        devservice::AccountData& accounts = world.part<devservice::AccountData>();
        // Sign-ins of earlier tests pile up in the shared world and would change the counts below.
        const auto earlier = accounts.sessionsOf(p.h.service.demoUser()->userId);
        // Stops one short of the end: with three sessions, 0 and 1 are ended and 2 stays. Ending
        // the last one would sign this page out. An empty list runs no round.
        for (int i = 0; i + 1 < earlier.size(); ++i)
            accounts.endSession(earlier[i]->sessionId);
        devservice::seedAccountDemo(world, *p.h.service.demoUser());
        p.select(QStringLiteral("security"));
        p.click(QStringLiteral("sessionsEntry"));
        QTRY_VERIFY(p.visible(QStringLiteral("sessionsList")));
        auto* sessions = p.model(QStringLiteral("sessionsScreen"));
        QVERIFY(sessions);
        const int count = sessions->property("count").toInt();
        // One session of this page and four seeded devices.
        QCOMPARE(count, 5);
        QCOMPARE(sessions->property("otherCount").toInt(), count - 1);
        QCOMPARE(p.text(QStringLiteral("revokeAllCount")), QStringLiteral("%1 other sessions will be signed out").arg(count - 1));

        // This client's own session is named after the system it runs on.
        QStringList devices;
        for (const devservice::SignInSession* s : accounts.sessionsOf(p.h.service.demoUser()->userId))
            devices.append(s->deviceName + QStringLiteral(" / ") + s->os);
        // The separator is part of the prefix, so the device name has to equal the system's name
        // in full and not just begin with it.
        const QString system = QSysInfo::prettyProductName() + QStringLiteral(" / ");
        QVERIFY2(std::any_of(devices.begin(), devices.end(),
                             [&](const QString& d) { return d.startsWith(system) && !d.endsWith(u"Unknown"); }),
                 qPrintable(devices.join(u", ")));

        // The seeded workstation: its tile, cancelled, then confirmed.
        QString workstation;
        // The service makes up the session ids, so the id is found through the device name and
        // then used to address the tile.
        for (devservice::SignInSession* s : world.part<devservice::AccountData>().sessionsOf(p.h.service.demoUser()->userId))
            if (s->deviceName == u"Workstation")
                workstation = s->sessionId;
        // Its tile may be made a frame after the list's count is known.
        QQuickItem* tile = nullptr;
        QTRY_VERIFY((tile = p.find(QStringLiteral("sessionTile_") + workstation)));
        QCOMPARE(AuthScreenHarness::findItem(tile, "locationText")->property("text").toString(), QStringLiteral("Berlin, Germany (203.0.113.24)"));
        QCOMPARE(AuthScreenHarness::findItem(tile, "lastActiveText")->property("text").toString(), QStringLiteral("1 hour ago"));
        // Signed in three weeks ago: older than a week shows the date.
        const QDate signedIn = QDateTime::currentDateTimeUtc().addDays(-21).toLocalTime().date();
        // Day, month and year without leading zeros: 5 March 2026 would read 5/3/2026.
        QCOMPARE(AuthScreenHarness::findItem(tile, "signedInText")->property("text").toString(),
                 QStringLiteral("%1/%2/%3").arg(signedIn.day()).arg(signedIn.month()).arg(signedIn.year()));
        p.click(AuthScreenHarness::findItem(tile, "revokeButton"));
        QTRY_VERIFY(p.visible(QStringLiteral("dialogCancel")));
        p.click(QStringLiteral("dialogCancel"));
        QTRY_VERIFY(!p.visible(QStringLiteral("dialogCancel")));
        // Checked after the dialog has closed: cancelling must not send the removal.
        QCOMPARE(p.h.requests("DELETE", QStringLiteral("/me/sessions/") + workstation).size(), 0);
        p.click(AuthScreenHarness::findItem(tile, "revokeButton"));
        QTRY_VERIFY(p.visible(QStringLiteral("dialogConfirm")));
        p.click(QStringLiteral("dialogConfirm"));
        QTRY_COMPARE(p.h.requests("DELETE", QStringLiteral("/me/sessions/") + workstation).size(), 1);
        // The row leaves the list after the confirmed removal; the tile found above must not be
        // used from here on.
        QTRY_COMPARE(sessions->property("count").toInt(), count - 1);
        QCOMPARE(p.h.snackBarText(), QStringLiteral("Session revoked"));

        // The current session has no button of its own; all others go at once.
        p.click(QStringLiteral("revokeAllButton"));
        QTRY_VERIFY(p.visible(QStringLiteral("dialogConfirm")));
        p.click(QStringLiteral("dialogConfirm"));
        QTRY_COMPARE(sessions->property("count").toInt(), 1);
        // "All others" must spare the session that asked, or the client would have signed itself
        // out.
        QVERIFY(isAuthenticated(p.h.state()));
        // With no other session left there is nothing to revoke, so the bar disappears.
        QTRY_VERIFY(!p.visible(QStringLiteral("revokeAllBar")));
        QQuickItem* list = p.find(QStringLiteral("sessionsList"));
        QQuickItem* current = AuthScreenHarness::findItem(list, QStringLiteral("currentBadge"));
        QVERIFY(current && current->isVisible());
        QQuickItem* tileOfCurrent = current;
        // The badge lies somewhere inside its tile. Climbing the parents until one carries the
        // tile's name finds that tile without knowing the session's id; a null at the end means
        // there was none.
        while (tileOfCurrent && !tileOfCurrent->objectName().startsWith(u"sessionTile_"))
            tileOfCurrent = tileOfCurrent->parentItem();
        QVERIFY(tileOfCurrent);
        // The button exists in this tile too but is hidden, so visibility is checked and not
        // absence.
        QVERIFY(!AuthScreenHarness::findItem(tileOfCurrent, "revokeButton")->isVisible());
    }

    void sessionsLoadFailureShowsTheErrorViewUntilRetried()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        // The error is given once, so the first load fails and the retry further down reaches the
        // working service.
        p.fault("GET", QStringLiteral("/api/v1/me/sessions"), false, 503);
        p.select(QStringLiteral("security"));
        p.click(QStringLiteral("sessionsEntry"));
        QTRY_VERIFY(p.visible(QStringLiteral("sessionsError")));
        // The view passes on the message from the service's answer instead of a general text.
        QCOMPARE(p.find(QStringLiteral("sessionsError"))->property("subtitle").toString(), QStringLiteral("Service unavailable"));
        p.click(QStringLiteral("sessionsRetry"));
        QTRY_VERIFY(p.visible(QStringLiteral("sessionsList")));
    }

    // ---- data rights ----------------------------------------------------------------------

    void dataRequestsChipsNoticeAndDownload()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        devservice::AccountData& accounts = p.h.service.world().part<devservice::AccountData>();
        // Other tests file requests in the same world, so the examples are added only if there are
        // too few.
        if (accounts.dataRequestsOf(p.h.service.demoUser()->userId).size() < 6)
            devservice::seedAccountDemo(p.h.service.world(), *p.h.service.demoUser());
        QObject* rights = p.openDataRights();
        QVERIFY(rights);
        const QVariantList requests = rights->property("requests").toList();
        // At least six and not exactly six, because requests from other tests may be in the list.
        QVERIFY(requests.size() >= 6);
        QVERIFY(p.visible(QStringLiteral("openRequestNotice")));
        int downloadable = 0;
        QString downloadId;
        for (const QVariant& v : requests) {
            const QVariantMap r = v.toMap();
            QQuickItem* row = p.find(QStringLiteral("request_") + r.value("requestId").toString());
            QVERIFY(row);
            // The button must match the model in both directions: shown where a download exists
            // and hidden where none does.
            QCOMPARE(AuthScreenHarness::findItem(row, "downloadButton")->isVisible(), r.value("downloadable").toBool());
            if (r.value("downloadable").toBool()) {
                ++downloadable;
                downloadId = r.value("requestId").toString();
                QCOMPARE(r.value("status").toString(), QStringLiteral("completed"));
            }
        }
        QCOMPARE(downloadable, 1); // the expired export and the erasure offer none
        // Both buttons stay enabled with a request in progress.
        QVERIFY(p.find(QStringLiteral("requestExportButton"))->isEnabled());
        QVERIFY(p.find(QStringLiteral("requestErasureButton"))->isEnabled());

        // The page first asks the service for the address and then opens it, which ends in
        // `recordOpened` instead of a browser.
        p.click(AuthScreenHarness::findItem(p.find(QStringLiteral("request_") + downloadId), "downloadButton"));
        QTRY_COMPARE(opened.size(), 1);
        QVERIFY(opened.first().toString().startsWith(p.h.service.globalUrl() + QStringLiteral("/_downloads/")));

        // An address the browser must not get.
        p.h.control().injectFault(answerWith("GET", QStringLiteral("/api/v1/me/data-requests/*"),
                                             devservice::Reply::json(QJsonObject{{"url", "file:///home/user/.ssh/id_rsa"}})));
        // The service now answers with a file: address. The page has to report a failure, and the
        // number of opened addresses stays at one.
        p.click(AuthScreenHarness::findItem(p.find(QStringLiteral("request_") + downloadId), "downloadButton"));
        QTRY_COMPARE(p.h.snackBarText(), QStringLiteral("Could not start the download"));
        QCOMPARE(opened.size(), 1);
    }

    void erasureDialogWantsThePasswordAndTheHandle()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        QObject* rights = p.openDataRights();
        QVERIFY(rights);
        // The number of requests depends on what other tests have filed, so the later check counts
        // from here.
        const int before = rights->property("requests").toList().size();

        p.click(QStringLiteral("requestErasureButton"));
        QTRY_VERIFY(p.visible(QStringLiteral("reauthDialog")));
        QVERIFY(p.visible(QStringLiteral("erasureWarning")));
        QQuickItem* confirm = p.find(QStringLiteral("reauthConfirm"));
        QVERIFY(!confirm->isEnabled());
        // The blanks around the password are deliberate: the request further down must contain
        // them, since a password may not be trimmed.
        p.type(p.find(QStringLiteral("reauthPassword")), QStringLiteral(" wrong "));
        QVERIFY(!confirm->isEnabled());
        // The handle is compared with regard to case: DEMO does not stand for demo.
        p.type(p.find(QStringLiteral("reauthHandle")), QStringLiteral("DEMO"));
        QVERIFY(!confirm->isEnabled());
        // A blank at the end is forgiven, unlike in the password. Typing replaces the earlier
        // attempt.
        p.type(p.find(QStringLiteral("reauthHandle")), QStringLiteral("demo "));
        QTRY_VERIFY(confirm->isEnabled());
        p.click(confirm);
        // The password goes as typed; the service refuses it.
        QTRY_COMPARE(p.h.requests("POST", QStringLiteral("/me/data-requests")).size(), 1);
        // The handle is not in the body, so it is checked in the dialog alone; the service sees
        // the kind and the password.
        QCOMPARE(p.lastBody("POST", QStringLiteral("/me/data-requests")), QJsonObject({{"kind", "erasure"}, {"password", " wrong "}}));
        QTRY_COMPARE(p.h.snackBarText(), QStringLiteral("Password is incorrect"));
        // The request buttons are disabled while a request is being filed, so the next click has
        // to wait for its end.
        QTRY_VERIFY(!rights->property("submitting").toBool());

        // Cancelling sends nothing.
        p.click(QStringLiteral("requestExportButton"));
        QTRY_VERIFY(p.visible(QStringLiteral("reauthCancel")));
        // An export destroys nothing, so its dialog asks for the password without the handle.
        QVERIFY(!p.visible(QStringLiteral("reauthHandle")));
        p.click(QStringLiteral("reauthCancel"));
        QTRY_VERIFY(!p.visible(QStringLiteral("reauthDialog")));
        // Still the single request from the wrong password above; the cancelled dialog has added
        // none.
        QCOMPARE(p.h.requests("POST", QStringLiteral("/me/data-requests")).size(), 1);

        // The right password: submitted, pending review, and the list reloads with it.
        p.click(QStringLiteral("requestErasureButton"));
        QTRY_VERIFY(p.visible(QStringLiteral("reauthDialog")));
        p.type(p.find(QStringLiteral("reauthPassword")), kDemoPassword);
        p.type(p.find(QStringLiteral("reauthHandle")), QStringLiteral("demo"));
        p.click(QStringLiteral("reauthConfirm"));
        QTRY_COMPARE(p.h.snackBarText(), QStringLiteral("Request submitted — pending review"));
        // Exactly one more than at the start, which also shows that the refused attempt was not
        // filed.
        QTRY_COMPARE(rights->property("requests").toList().size(), before + 1);
        QVERIFY(p.visible(QStringLiteral("openRequestNotice")));
        p.h.setLanguage(QStringLiteral("de"));
        QTRY_COMPARE(p.find(QStringLiteral("requestExportButton"))->property("text").toString(), QStringLiteral("Datenexport anfordern"));
        p.h.setLanguage(QStringLiteral("en"));
    }

    // While an export request is filed its button is busy and takes no second press; the
    // outcome shows as the page's texts and the buttons take presses again.
    void anExportRequestIsFiledOnce()
    {
        SettingsPage p;
        QVERIFY(p.ready);
        QObject* rights = p.openDataRights();
        QVERIFY(rights);
        // The service takes one open export at a time: none is open here.
        for (devservice::DataRequestRecord* r :
             p.h.service.world().part<devservice::AccountData>().dataRequestsOf(p.h.service.demoUser()->userId))
            if (!r->isTerminal())
                r->status = QStringLiteral("rejected");
        QQuickItem* button = p.find(QStringLiteral("requestExportButton"));
        // Fills in and confirms the dialog. A failed check inside returns from the lambda only, so
        // the checks after the call still run.
        const auto fileExport = [&] {
            p.click(button);
            QTRY_VERIFY(p.visible(QStringLiteral("reauthDialog")));
            p.type(p.find(QStringLiteral("reauthPassword")), kDemoPassword);
            p.click(QStringLiteral("reauthConfirm"));
        };

        // Built by hand because fault() can drop or refuse a request but not delay it.
        devservice::Fault slow;
        slow.method = "POST";
        slow.path = QStringLiteral("/api/v1/me/data-requests");
        slow.listener = QStringLiteral("global");
        // One and a half seconds leave room for the checks of the busy state, including the pause
        // of 100 ms below.
        slow.delayMs = 1500;
        p.h.control().injectFault(slow);
        fileExport();
        QTRY_VERIFY(rights->property("submitting").toBool());
        QVERIFY(!button->isEnabled());
        QVERIFY(button->property("busy").toBool());
        // Both buttons are blocked, not just the one pressed, so an erasure cannot be filed while
        // the export is under way.
        QVERIFY(!p.find(QStringLiteral("requestErasureButton"))->isEnabled());
        // The click() helper waits until an item is enabled and would sit out the delay. The press
        // is sent directly, to hit the button while it is disabled.
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(p.h.view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        // Nothing should happen, so there is no change to wait for; the pause gives a dialog
        // opened by mistake time to appear.
        QTest::qWait(100);
        QVERIFY(!p.visible(QStringLiteral("reauthDialog")));
        QTRY_COMPARE(p.h.snackBarText(), QStringLiteral("Request submitted — pending review"));
        // One request in the journal, counted after the success message, shows that the second
        // press was not queued either.
        QCOMPARE(p.h.requests("POST", QStringLiteral("/me/data-requests")).size(), 1);
        QTRY_VERIFY(button->isEnabled());
        QVERIFY(!button->property("busy").toBool());

        p.fault("POST", QStringLiteral("/api/v1/me/data-requests"), false);
        fileExport();
        QTRY_COMPARE(p.h.snackBarText(), QStringLiteral("Service unavailable"));
        // A failure has to release the button as a success does, or no further request could be
        // made on this page.
        QTRY_VERIFY(button->isEnabled());
        QVERIFY(!button->property("busy").toBool());
        // The failed request counts as well, because the service received it and answered with the
        // error.
        QCOMPARE(p.h.requests("POST", QStringLiteral("/me/data-requests")).size(), 2);
    }

public slots:
    // Public on purpose: QtTest runs private slots as tests and would otherwise try to treat this
    // one as a test.
    void recordOpened(const QUrl& url) { opened.append(url); }

private:
    // Addresses in the order they were opened. The object is shared by the tests, so cleanup()
    // empties the list.
    QList<QUrl> opened;
};

// Creates an application with GUI support, which the windows and input events of these tests need.
QTEST_MAIN(SettingsScreensTest)
#include "SettingsScreensTest.moc"
