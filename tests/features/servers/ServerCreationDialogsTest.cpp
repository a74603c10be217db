// Creating a server and importing one from a template, through the dialogs against the local
// service: what is sent, where the client lands, and the text of every refusal, with nothing left
// half-made on the service after one.
#include <QFile>
#include <QQuickStyle>
#include <QtTest>

#include "QmlModules.h"
#include "ServerEntryHarness.h"
#include "core/theme/AppTheme.h"
#include "features/servers/ServerDialogs.h"

using namespace ch;
using namespace ch::test;

namespace {

// CH_FIXTURES must be a string literal, since it is joined with the path at compile time. The
// bytes come back unparsed, because the service is meant to get the file as it stands.
QByteArray fixtureTemplate()
{
    QFile file(QStringLiteral(CH_FIXTURES "/server_templates/study-hall.json"));
    // qFatal ends the whole run here. Returning an empty array instead would put an empty template
    // on the service and make the import test fail far from the cause.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no template fixture");
    return file.readAll();
}

// A template whose source server has `channels` text channels.
QByteArray templateWithChannels(int channels)
{
    // Ids, names and positions all come from the same counter, so they are unique and in order:
    // for 2 channels the list holds room-0 at position 0 and room-1 at position 1.
    QJsonArray list;
    for (int i = 0; i < channels; ++i)
        list.append(QJsonObject{{QStringLiteral("id"), i}, {QStringLiteral("type"), 0},
                                {QStringLiteral("name"), QStringLiteral("room-%1").arg(i)}, {QStringLiteral("position"), i}});
    const QJsonObject source{{QStringLiteral("name"), QStringLiteral("Crowded")},
                             {QStringLiteral("roles"), QJsonArray{}},
                             {QStringLiteral("channels"), list}};
    // The source server sits under its own key beside the template's code. Role and channel lists
    // are both present, so that the number of channels is what sets this template apart.
    return QJsonDocument(QJsonObject{{QStringLiteral("code"), QStringLiteral("crowded")},
                                     {QStringLiteral("serialized_source_guild"), source}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// Each test builds its own harness, signs in as demo and only then opens a dialog through its
// one-call opener. Items are found by object name, so renaming one in the QML breaks these tests.
// Answers of the service arrive through the event loop: the first visible result of a submit is
// therefore awaited with a QTRY macro, and the plain checks after it rely on that wait.
class ServerCreationDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. Qt Quick Controls takes its style when the first QML importing
    // it is loaded, so the style has to be set before any harness shows a window.
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppTheme::applyDark();
    }

    // Submits the same open dialog twice, first with a name that is refused and then with a good
    // one, so it also shows that a refusal does not block the next try.
    void createsAServerAndLandsInIt()
    {
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("demo"));
        showCreateServerDialog();
        h.waitForDialog(QStringLiteral("createServerDialog"), true);

        // A name of blanks is refused in the dialog.
        h.typeInto(QStringLiteral("createServerName"), QStringLiteral("   "));
        h.press(QStringLiteral("createServerSubmit"));
        QTRY_COMPARE(h.textOf(QStringLiteral("createServerErrorText")), QStringLiteral("Server name is required."));
        h.shot(QStringLiteral("create-server-en"));
        // Checked only after the error text has appeared. Before that, an empty journal could just
        // mean that the click had not been handled yet.
        QVERIFY(h.requests("POST", QStringLiteral("/api/v1/community-servers")).isEmpty());
        QVERIFY(h.isEnabled(QStringLiteral("createServerName")));

        // typeInto sends keys without clearing the field, so nothing here removes the three blanks
        // of the first try. With the two typed at the end, the name has blanks on both sides, and
        // the request must carry neither.
        h.typeInto(QStringLiteral("createServerName"), QStringLiteral("Night Shift  "));
        // A description of blanks counts as none. The body is compared as a whole below, so even
        // an empty description key in it would fail the test.
        h.typeInto(QStringLiteral("createServerDescription"), QStringLiteral("  "));
        h.enterIn(QStringLiteral("createServerName"));
        h.waitForDialog(QStringLiteral("createServerDialog"), false);
        const auto sent = h.requests("POST", QStringLiteral("/api/v1/community-servers"));
        // Exactly one request shows both that the refused try sent nothing and that Enter did not
        // submit twice.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(h.bodyOf(sent.first()), (QJsonObject{{QStringLiteral("name"), QStringLiteral("Night Shift")}}));
        QTRY_VERIFY(h.router->path().startsWith(QLatin1String("/servers/")));
        // Splitting "/servers/abc" at the slashes gives an empty part, "servers" and "abc", so the
        // id is part 2. The wait above has to come first, or the path could still be the earlier
        // one.
        const QString serverId = h.router->path().section(QLatin1Char('/'), 2, 2);
        // The client's list must already hold the new server when the route changes, hence no
        // waiting here. The selection may follow a little later and is awaited.
        QVERIFY(h.container->read(serverProvider).find(serverId));
        QTRY_COMPARE(h.container->read(serverProvider).selectedServerId.value_or(QString()), serverId);
    }

    // The two rows differ in whose words are shown. For 429 the client puts its own sentence in
    // place of "Slow down"; for 403 it shows the service's detail, with the blanks around it cut
    // off.
    void showsWhyACreateFailed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("shown");
        QTest::newRow("rate limit") << 429 << "Slow down" << "You've reached your limit. Please try again later.";
        QTest::newRow("service message") << 403 << "  Server quota reached  " << "Server quota reached";
    }
    void showsWhyACreateFailed()
    {
        QFETCH(int, status);
        QFETCH(QString, detail);
        QFETCH(QString, shown);
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("demo"));
        const int before = h.serverCount();
        // The fault must be in place before the submit, so that the POST meets it. The 403 row
        // takes the second branch, which passes the detail on with its blanks, leaving the
        // trimming to the client.
        h.control().injectFault(answerWith("POST", QStringLiteral("/api/v1/community-servers"),
                                           status == 429 ? devservice::Reply::rateLimited(30, detail)
                                                         : devservice::Reply::error(status, detail, QStringLiteral("x"))));
        showCreateServerDialog();
        h.waitForDialog(QStringLiteral("createServerDialog"), true);
        h.typeInto(QStringLiteral("createServerName"), QStringLiteral("Refused"));
        h.press(QStringLiteral("createServerSubmit"));
        QTRY_COMPARE(h.textOf(QStringLiteral("createServerErrorText")), shown);
        // After a refusal the user can try again at once: the button works and the typed name is
        // still there.
        QVERIFY(h.isEnabled(QStringLiteral("createServerSubmit")));
        QCOMPARE(h.textOf(QStringLiteral("createServerName")), QStringLiteral("Refused"));
        // serverCount reads the service's world, not the client's list, so a server made in spite
        // of the error reply would be noticed.
        QCOMPARE(h.serverCount(), before);
    }

    void importsTheTemplateFixture()
    {
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("demo"));
        // The name given here is the one the link below ends in; that is how the service finds the
        // template.
        h.templates().putTemplate(QStringLiteral("studyFixture"), fixtureTemplate());
        showServerTemplateImportDialog();
        h.waitForDialog(QStringLiteral("templateImportDialog"), true);
        // An empty field is not warned about as an odd link. Its own message appears once it is
        // submitted.
        QVERIFY(!h.visible(QStringLiteral("templateShapeWarning")));
        h.press(QStringLiteral("templateImportSubmit"));
        QTRY_COMPARE(h.textOf(QStringLiteral("templateImportErrorText")), QStringLiteral("Paste a Discord template link first."));

        // The blanks around the link must neither raise the shape warning nor reach the service:
        // the body compared below holds the bare link.
        h.typeInto(QStringLiteral("templateLinkField"), QStringLiteral("  https://discord.new/studyFixture "));
        QVERIFY(!h.visible(QStringLiteral("templateShapeWarning")));
        h.enterIn(QStringLiteral("templateLinkField"));
        h.waitForDialog(QStringLiteral("templateImportDialog"), false);
        QCOMPARE(h.bodyOf(h.requests("POST", QStringLiteral("/servers/import-discord")).first()),
                 (QJsonObject{{QStringLiteral("template_url"), QStringLiteral("https://discord.new/studyFixture")}}));
        // The message counts and names what was left out. The stage channel it names is therefore
        // absent from the channels compared below.
        QTRY_COMPARE(h.snackBarText(),
                     QStringLiteral("Imported. 2 item(s) skipped: permission overwrites of rules, stage channel Lecture Hall"));
        QTRY_VERIFY(h.router->path().startsWith(QLatin1String("/servers/")));
        const QString serverId = h.router->path().section(QLatin1Char('/'), 2, 2);
        QTRY_COMPARE(h.container->read(serverProvider).selectedServerId.value_or(QString()), serverId);

        // The service made what the template holds: its categories, channels and roles.
        const devservice::CommunityServer* made = h.world().server(serverId);
        // A failed QVERIFY returns from the test, so the pointer is not followed when the service
        // knows no such server.
        QVERIFY(made);
        QCOMPARE(made->name, QStringLiteral("Study Hall"));
        // Type and name are joined, as in "voice:Quiet Room", so a channel made with the wrong
        // type fails too. Sorting takes the order of creation out of the comparison.
        QStringList channels;
        for (const devservice::Channel& c : made->channels)
            channels << c.type + QLatin1Char(':') + c.name;
        channels.sort();
        QCOMPARE(channels, (QStringList{"announcement:announcements", "forum:resources", "text:general",
                                        "text:homework-help", "text:off-topic", "text:rules", "voice:Group Study",
                                        "voice:Quiet Room"}));
        // Categories, like the roles below, are compared unsorted, so their order is part of what
        // the import must get right.
        QStringList categories;
        for (const devservice::Category& c : h.serverData().categories(serverId))
            categories << c.name;
        QCOMPARE(categories, (QStringList{"Welcome", "Study", "Rooms"}));
        QStringList roles;
        for (const devservice::ServerRole& r : h.serverData().roles(serverId))
            roles << r.name;
        QCOMPARE(roles, (QStringList{"@everyone", "Tutors", "Moderators", "Alumni"}));
    }

    // The setup word picks what is prepared on the service, and the link is what gets typed. Where
    // a row stores a template of its own, both are the same word, because the setup word is also
    // the name it is stored under.
    void showsWhyAnImportFailed_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("shown");
        QTest::newRow("404 unknown template") << "" << "discord.new/nothingHere"
                                              << "That template link looks invalid or has expired.";
        QTest::newRow("400 not a template link") << "" << "https://example.com/x"
                                                 << "This is not a server template link";
        QTest::newRow("400 not JSON") << "notJson" << "notJson" << "The template could not be read";
        QTest::newRow("413 thousands of channels") << "crowded" << "crowded" << "That template is too large to import.";
        QTest::newRow("413 huge file") << "huge" << "huge" << "That template is too large to import.";
        QTest::newRow("502 template host down") << "unreachable" << "corvidstudy"
                                                << "Couldn't reach Discord. Please try again.";
        // This row sets the allowance to 0 imports a minute, so the first import is already one
        // too many and no earlier requests are needed.
        QTest::newRow("429 import limit") << "limit" << "corvidstudy" << "You've reached your limit. Please try again later.";
        QTest::newRow("other status with message") << "409" << "corvidstudy" << "Busy importing";
    }
    void showsWhyAnImportFailed()
    {
        QFETCH(QString, setup);
        QFETCH(QString, link);
        QFETCH(QString, shown);
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("demo"));
        devservice::TemplateData& host = h.templates();
        // Only the 409 row injects a finished reply; the others let the service reach its refusal
        // itself. The huge template is 2 * 1024 * 1024 = 2097152 blanks before a valid fixture.
        // JSON allows leading blanks, so its size is the reason for the refusal, not its content.
        if (setup == QLatin1String("notJson"))
            host.putTemplate(setup, "<html>Not a template</html>");
        else if (setup == QLatin1String("crowded"))
            host.putTemplate(setup, templateWithChannels(3000));
        else if (setup == QLatin1String("huge"))
            host.putTemplate(setup, QByteArray(2 * 1024 * 1024, ' ') + fixtureTemplate());
        else if (setup == QLatin1String("unreachable"))
            host.setUpstreamReachable(false);
        else if (setup == QLatin1String("limit"))
            host.setImportsPerMinute(0);
        else if (setup == QLatin1String("409"))
            h.control().injectFault(answerWith("POST", QStringLiteral("/api/v1/servers/import-discord"),
                                               devservice::Reply::error(409, QStringLiteral("Busy importing"), QStringLiteral("x"))));
        // Counted after the setup and before the dialog opens, so a difference at the end can only
        // come from the import.
        const int before = h.serverCount();

        showServerTemplateImportDialog();
        h.waitForDialog(QStringLiteral("templateImportDialog"), true);
        h.typeInto(QStringLiteral("templateLinkField"), link);
        h.press(QStringLiteral("templateImportSubmit"));
        QTRY_COMPARE(h.textOf(QStringLiteral("templateImportErrorText")), shown);
        // The picture takes the first word of the row's name: "404 unknown template" gives
        // import-error-404.
        h.shot(QStringLiteral("import-error-") + QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 0));
        QVERIFY(h.isEnabled(QStringLiteral("templateImportSubmit")));
        QVERIFY(h.visible(QStringLiteral("templateImportDialog")));
        // Nothing was made that the client could then list.
        QCOMPARE(h.serverCount(), before);
        // Both settings are put back whichever row ran, so the rows need not undo their own setup.
        host.setUpstreamReachable(true);
        host.setImportsPerMinute(10);
    }

    // The client's look at the link's shape is advice, not a gate: "x" raises the warning, yet
    // submitting still sends one request and leaves the decision to the service.
    void warnsAboutOddLinksButSendsThem()
    {
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("demo"));
        showServerTemplateImportDialog();
        h.waitForDialog(QStringLiteral("templateImportDialog"), true);
        h.typeInto(QStringLiteral("templateLinkField"), QStringLiteral("x"));
        QTRY_VERIFY(h.visible(QStringLiteral("templateShapeWarning")));
        h.shot(QStringLiteral("import-warning-en"));
        h.press(QStringLiteral("templateImportSubmit"));
        QTRY_COMPARE(h.requests("POST", QStringLiteral("/servers/import-discord")).size(), 1);
        QTRY_VERIFY(h.textOf(QStringLiteral("templateImportErrorText")).size() > 0);
    }

    // The language is set before the dialogs open. Both are walked through in one session, each up
    // to its error text.
    void speaksGerman()
    {
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("demo"));
        h.setLanguage(QStringLiteral("de"));
        showCreateServerDialog();
        h.waitForDialog(QStringLiteral("createServerDialog"), true);
        QCOMPARE(h.textOf(QStringLiteral("dialogTitle")), QStringLiteral("Server erstellen"));
        h.press(QStringLiteral("createServerSubmit"));
        QTRY_COMPARE(h.textOf(QStringLiteral("createServerErrorText")), QStringLiteral("Servername ist erforderlich."));
        h.shot(QStringLiteral("create-server-de"));
        h.press(QStringLiteral("createServerCancel"));
        // Both dialogs name their title item dialogTitle, so the first must be gone before the
        // second one's title is looked up.
        h.waitForDialog(QStringLiteral("createServerDialog"), false);

        showServerTemplateImportDialog();
        h.waitForDialog(QStringLiteral("templateImportDialog"), true);
        QCOMPARE(h.textOf(QStringLiteral("dialogTitle")), QStringLiteral("Von Discord importieren"));
        h.typeInto(QStringLiteral("templateLinkField"), QStringLiteral("nothing-like-a-link!"));
        QTRY_COMPARE(h.textOf(QStringLiteral("templateShapeWarning")),
                     QStringLiteral("Sieht nicht wie ein Discord-Vorlagenlink aus — der Server entscheidet endgültig."));
        h.press(QStringLiteral("templateImportSubmit"));
        // This sentence comes from the service and is shown as received, so it stays English while
        // the client's own texts are German.
        QTRY_COMPARE(h.textOf(QStringLiteral("templateImportErrorText")), QStringLiteral("This is not a server template link"));
        h.shot(QStringLiteral("import-de"));
    }
};

// The tests need a window, hence the main with a GUI application. The moc file is included because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ServerCreationDialogsTest)
#include "ServerCreationDialogsTest.moc"
