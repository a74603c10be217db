// The link table and its refusals, the mail return links, the 2 s repeat rule and the scheme
// registration in the user's XDG folders.
#include "core/deeplink/DeepLinks.h"
#include "core/state/Clock.h"
#include "platform/SchemeRegistrar.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ch;
using namespace std::chrono_literals;

// QTest keeps a table cell in a QVariant, so the column type std::optional<QString> has to be
// declared as a metatype before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
const QString scheme = QStringLiteral("corvidhall");

// Chains the two steps under test. Text that readLinkText refuses doesn't reach routeOfLink, and a
// refusal by either step comes out as the same nullopt, so a table row fixes the result but not
// which step refused the link.
std::optional<QString> routeOf(const QString& text)
{
    const std::optional<QUrl> uri = readLinkText(text);
    return uri ? routeOfLink(*uri, scheme) : std::nullopt;
}

// A file that can't be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the test that wanted its text.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

// The link table needs no set-up. The repeat test replaces real waiting with a FakeClock, and the
// registration test points the XDG variables at a temporary folder before it lets anything be
// written.
class DeepLinksTest : public QObject {
    Q_OBJECT

private slots:
    void links_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<std::optional<QString>>("route");
        const auto none = std::optional<QString>();
        // 64 letters are the longest slug accepted: the row with slug64 gives a route, and the one
        // with a further "a" gives none.
        const QString slug64(64, u'a');

        QTest::newRow("join slug") << "corvidhall://join/my-server" << std::optional(QStringLiteral("/join/my-server"));
        QTest::newRow("invite code") << "corvidhall://invite/AbC123" << std::optional(QStringLiteral("/invite/AbC123"));
        // Scheme and host are matched without regard to case and come out in lower case, but the
        // code keeps its own: INVITE turns into invite while AbC123 stays as typed.
        QTest::newRow("scheme and host in capitals") << "CorvidHall://INVITE/AbC123"
                                                     << std::optional(QStringLiteral("/invite/AbC123"));
        QTest::newRow("64-character slug") << "corvidhall://join/" + slug64 << std::optional("/join/" + slug64);
        QTest::newRow("65-character slug") << "corvidhall://join/" + slug64 + "a" << none;
        // The two hosts have different alphabets: "my-server" passes as a slug above, while the
        // same hyphen in an invite code is a refusal.
        QTest::newRow("hyphen in an invite code") << "corvidhall://invite/abc-123" << none;
        QTest::newRow("empty segment") << "corvidhall://join/" << none;
        QTest::newRow("no path") << "corvidhall://join" << none;
        QTest::newRow("two segments") << "corvidhall://join/a/b" << none;
        QTest::newRow("query") << "corvidhall://join/abc?x=1" << none;
        QTest::newRow("fragment") << "corvidhall://invite/abc#x" << none;
        QTest::newRow("other host") << "corvidhall://servers/abc" << none;
        QTest::newRow("web link with an invite path") << "https://corvidhall.app/invite/abc" << none;
        QTest::newRow("other scheme") << "corvidhal://invite/abc" << none;
        // Decoded, %2F would turn the single segment "a%2Fb" into the two segments "a/b", which
        // the "two segments" row already refuses in plain form. The %2E%2E row does the same for
        // "..".
        QTest::newRow("encoded slash") << "corvidhall://join/a%2Fb" << none;
        QTest::newRow("dot segments") << "corvidhall://join/.." << none;
        QTest::newRow("encoded dots") << "corvidhall://join/%2E%2E" << none;
        QTest::newRow("user part") << "corvidhall://x@invite/abc" << none;
        QTest::newRow("port") << "corvidhall://invite:80/abc" << none;
        QTest::newRow("control character") << QStringLiteral("corvidhall://invite/abc\n") << none;
        QTest::newRow("space") << "corvidhall://invite/ab c" << none;
        QTest::newRow("huge") << "corvidhall://join/" + QString(5000, u'a') << none;
        QTest::newRow("non-ASCII letter") << QStringLiteral("corvidhall://join/caf\u00e9") << none;

        QTest::newRow("verification succeeded") << "corvidhall://verify-email?status=success"
                                                << std::optional(QStringLiteral("/verify-email?status=success"));
        // The message reads "Link expired & gone" once decoded. Its ampersand has to go back into
        // the route as %26, or the route's query would seem to hold another key after "expired ".
        QTest::newRow("verification failed, message re-encoded")
            << "corvidhall://verify-email?status=error&message=Link%20expired%20%26%20gone"
            << std::optional(QStringLiteral("/verify-email?status=error&message=Link%20expired%20%26%20gone"));
        QTest::newRow("verification failed without a message") << "corvidhall://verify-email?status=error"
                                                               << std::optional(QStringLiteral("/verify-email?status=error"));
        QTest::newRow("reset token") << "corvidhall://reset-password?token=ab-12_c"
                                     << std::optional(QStringLiteral("/reset-password?token=ab-12_c"));
        QTest::newRow("unknown status") << "corvidhall://verify-email?status=ok" << none;
        QTest::newRow("extra key") << "corvidhall://verify-email?status=success&redirect=/admin" << none;
        QTest::newRow("repeated key") << "corvidhall://verify-email?status=success&status=error" << none;
        // The line feed is hidden as %0A, so the check has to look at the decoded message and not
        // at the link's text.
        QTest::newRow("control character in the message") << "corvidhall://verify-email?status=error&message=a%0Ab" << none;
        QTest::newRow("message too long") << "corvidhall://verify-email?status=error&message=" + QString(301, u'a') << none;
        QTest::newRow("path on a return link") << "corvidhall://verify-email/x?status=success" << none;
        QTest::newRow("reset token with a slash") << "corvidhall://reset-password?token=a%2Fb" << none;
        QTest::newRow("verify host without a query") << "corvidhall://verify-email" << none;
    }

    void links()
    {
        QFETCH(QString, link);
        QFETCH(std::optional<QString>, route);
        QCOMPARE(routeOf(link), route);
    }

    void launchLinkIsTheFirstArgumentOfTheScheme()
    {
        // The https argument has an invite path too, so it is the scheme that must rule it out. Of
        // the two links left, the earlier one wins.
        const QStringList args{QStringLiteral("--new-instance"), QStringLiteral("https://x.test/invite/a"),
                               QStringLiteral("corvidhall://invite/First"), QStringLiteral("corvidhall://invite/Second")};
        QCOMPARE(findLaunchDeepLink(args, scheme), std::optional(QUrl(QStringLiteral("corvidhall://invite/First"))));
        QVERIFY(!findLaunchDeepLink({QStringLiteral("--x")}, scheme));
    }

    void aRepeatWithin2sNavigatesOnce()
    {
        // The handler isn't handed this clock. The test relies on a living FakeClock deciding the
        // time that the handler reads.
        FakeClock clock;
        QStringList routes;
        int forward = 0;
        DeepLinkHandler handler([&](const QString& r) { routes << r; }, [&] { ++forward; });
        const QUrl a(QStringLiteral("corvidhall://invite/A"));
        const QUrl b(QStringLiteral("corvidhall://join/b"));
        handler.handle(a);
        // 1999 ms after the first A is 1 ms short of the limit, so the second A is dropped. B
        // differs from the remembered link and goes through at once; its repeat comes exactly 2000
        // ms later, which already counts as a new request.
        clock.advance(1999ms);
        handler.handle(a);
        handler.handle(b);  // another link: at once
        clock.advance(2000ms);
        handler.handle(b);  // 2 s later: again
        handler.handle(std::nullopt);
        handler.handle(QUrl(QStringLiteral("corvidhall://nowhere/x")));  // recorded, not navigated
        QCOMPARE(routes, (QStringList{"/invite/A", "/join/b", "/join/b"}));
        // Six calls were made, but the window may come forward for three of them, as many as there
        // are routes.
        QCOMPARE(forward, 3);
    }

    void withoutANavigationTargetNothingIsRemembered()
    {
        FakeClock clock;
        QStringList routes;
        // Starts with neither a navigation target nor a forward callback, so handle() has to cope
        // with both being empty.
        DeepLinkHandler handler(nullptr, {});
        const QUrl a(QStringLiteral("corvidhall://invite/A"));
        handler.handle(a);
        handler.setNavigate([&](const QString& r) { routes << r; });
        // The same link follows at once, well inside 2 s. Had the first call been remembered
        // without a target, the repeat rule would swallow this one and the link would be lost.
        handler.handle(a);
        QCOMPARE(routes, QStringList{"/invite/A"});
    }

    void registersTheSchemeForTheUser()
    {
        QTemporaryDir home;
        // Both variables must be set before the first registerUrlScheme call, or it would work on
        // the real folders of whoever runs the test.
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        const QString mimeApps = home.filePath(QStringLiteral("config/mimeapps.list"));
        // The config folder is made here because the test puts a file into it. The data folder is
        // left out on purpose: registration has to create data/applications itself.
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("config"))));
        {
            // The inner block closes the file, and so flushes it, before registration reads it.
            QFile existing(mimeApps);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            // One line is a stale handler for the scheme; the rest belongs to other programs. The
            // comparison below expects that one line replaced in place and the remaining text
            // unchanged, blank line included.
            existing.write("[Default Applications]\ntext/html=firefox.desktop\nx-scheme-handler/corvidhall=old.desktop\n\n"
                           "[Added Associations]\nimage/png=viewer.desktop;\n");
        }
        // The path holds a space, which needs quotes in an Exec line, and a dollar sign, which
        // needs a backslash even within quotes.
        const QString exe = QStringLiteral("/opt/Corvid Hall/bin/corvid$hall");
        platform::registerUrlScheme(scheme, exe);

        const QString entry = readFile(home.filePath(QStringLiteral("data/applications/corvidhall-url-handler.desktop")));
        // The C++ literal stands for two backslashes before the dollar sign. A desktop entry is
        // unescaped twice, first as a string value and then as a quoted argument, so two in the
        // file leave one for the second step. %u, where the link is filled in, has to stay outside
        // the quotes.
        QVERIFY2(entry.contains(QStringLiteral("Exec=\"/opt/Corvid Hall/bin/corvid\\\\$hall\" %u\n")), qPrintable(entry));
        QVERIFY(entry.contains(QStringLiteral("MimeType=x-scheme-handler/corvidhall;\n")));
        QCOMPARE(readFile(mimeApps),
                 QStringLiteral("[Default Applications]\ntext/html=firefox.desktop\n"
                                "x-scheme-handler/corvidhall=corvidhall-url-handler.desktop\n\n"
                                "[Added Associations]\nimage/png=viewer.desktop;\n"));

        // Checked at every start: nothing is rewritten when it is already right.
        const QDateTime written = QFileInfo(mimeApps).lastModified();
        // Without a pause a needless rewrite could land on the same timestamp and go unnoticed.
        QTest::qWait(20);
        platform::registerUrlScheme(scheme, exe);
        QCOMPARE(QFileInfo(mimeApps).lastModified(), written);

        // A folder that cannot be written is reported.
        qputenv("XDG_DATA_HOME", "/proc/no-such-place");
        // Folders can't be created under /proc even by root, so the failure doesn't depend on the
        // user running the test.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, platform::registerUrlScheme(scheme, exe));
    }
};

QTEST_GUILESS_MAIN(DeepLinksTest)
#include "DeepLinksTest.moc"
