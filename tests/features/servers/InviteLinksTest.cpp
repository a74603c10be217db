// The link builders and finders: which texts yield an invite code (and which code), which
// locations the sign-in page may return to, the template-link shape test, and the texts built
// from counts.
#include <QtTest>

#include "core/api/ApiError.h"
#include "features/servers/CreateServerDialogModel.h"
#include "features/servers/InviteDialogModel.h"
#include "features/servers/InviteLinks.h"
#include "features/servers/ServerDialogs.h"
#include "features/servers/ServerTemplateImportDialogModel.h"

using namespace ch;

using MaybeText = std::optional<QString>;
// QTest keeps the cells of a _data table as meta-type values, so an optional used as a column type
// is declared here. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(MaybeText)

namespace {
// A row accepts a cell only if its type is exactly that of the column, so a bare std::nullopt
// could not be streamed into a MaybeText column.
const MaybeText none = std::nullopt;
// some("") is an optional that holds an empty text and differs from none; the redirect table uses
// both.
MaybeText some(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

// Four of the tests are driven by tables: QTest runs the test once for each row that the function
// of the same name with _data has added, with the cells in the order of the addColumn calls.
class InviteLinksTest : public QObject {
    Q_OBJECT

private slots:
    void buildsLinksOnThePublicOrigin()
    {
        QCOMPARE(shareLinkBase(), QStringLiteral("https://corvidhall.app"));
        QCOMPARE(inviteLinkFor(QStringLiteral("Ab12")), QStringLiteral("https://corvidhall.app/invite/Ab12"));
        QCOMPARE(joinLinkFor(QStringLiteral("gaming-zone")), QStringLiteral("https://corvidhall.app/join/gaming-zone"));
        QCOMPARE(appInviteLinkFor(QStringLiteral("Ab12")), QStringLiteral("corvidhall://invite/Ab12"));
        QCOMPARE(appJoinLinkFor(QStringLiteral("gaming-zone")), QStringLiteral("corvidhall://join/gaming-zone"));
        QCOMPARE(downloadPageUrl(), QStringLiteral("https://corvidhall.app/#download"));
        // The desktop client is not served from the web: its own share links carry no code for it.
        QCOMPARE(extractInviteCode(inviteLinkFor(QStringLiteral("Ab12"))), none);
    }

    // Each row holds a text, the client's own web origin (none on the desktop) and the code
    // expected. A code is the run of ASCII letters and digits straight after the lower-case path;
    // a path with a foreign web origin in front is passed over.
    void findsInviteCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MaybeText>("origin");
        QTest::addColumn<MaybeText>("code");
        const MaybeText web = some("https://chat.example");
        QTest::newRow("relative path between words") << "join us at /invite/Ab12 tonight" << none << some("Ab12");
        QTest::newRow("app-scheme link") << "corvidhall://invite/Zz9" << none << some("Zz9");
        QTest::newRow("link without scheme") << "corvidhall.app/invite/Q1" << none << some("Q1");
        QTest::newRow("hyphen ends the code") << "/invite/ab-cd" << none << some("ab");
        QTest::newRow("blank after the path") << "/invite/ x" << none << none;
        QTest::newRow("path at the very end") << "see /invite/" << none << none;
        QTest::newRow("capital in the path") << "/Invite/Ab12" << none << none;
        QTest::newRow("non-ASCII letter ends the code") << "/invite/abç" << none << some("ab");
        QTest::newRow("look-alike slash") << "∕invite∕Ab12" << none << none;
        QTest::newRow("other origin passed over") << "https://evil.example/invite/Bad1" << none << none;
        // Bad1 belongs to another origin and is dropped, yet the search does not stop there: the
        // free-standing path later in the text yields Good2.
        QTest::newRow("search goes on after another origin")
            << "https://evil.example/invite/Bad1 or /invite/Good2" << none << some("Good2");
        QTest::newRow("own origin on a web client") << "open https://chat.example/invite/Own3" << web << some("Own3");
        // The same text as in the row above; only the origin differs, and without one this is a
        // foreign link.
        QTest::newRow("own origin on the desktop") << "open https://chat.example/invite/Own3" << none << none;
        // The scheme is recognised in lower case only, so this text counts as a plain path and its
        // code is taken.
        QTest::newRow("capital scheme is no web link") << "HTTPS://evil.example/invite/Up4" << none << some("Up4");
        QTest::newRow("nothing between scheme and path") << "https:///invite/E5" << none << some("E5");
        // A web link ends at white space. The path after the blank stands on its own, as it does
        // after the line break in the next row.
        QTest::newRow("blank breaks the web link") << "https://x.example /invite/B6" << none << some("B6");
        QTest::newRow("line break breaks the web link") << "https://x.test\n/invite/ABC" << none << some("ABC");
        QTest::newRow("empty text") << "" << none << none;
        QTest::newRow("no invite path") << "hello world" << none << none;
    }
    void findsInviteCodes()
    {
        QFETCH(QString, text);
        QFETCH(MaybeText, origin);
        QFETCH(MaybeText, code);
        QCOMPARE(extractInviteCode(text, origin), code);
    }

    void allowsOnlyInternalRedirects_data()
    {
        QTest::addColumn<MaybeText>("location");
        QTest::addColumn<bool>("safe");
        QTest::newRow("null") << none << false;
        QTest::newRow("empty") << some("") << false;
        QTest::newRow("no leading slash") << some("servers/1") << false;
        QTest::newRow("absolute web link") << some("https://evil.example/x") << false;
        // Starts with a slash, yet a browser reads what follows the two slashes as a host, so a
        // leading slash alone does not make a location internal.
        QTest::newRow("scheme-relative") << some("//evil.example") << false;
        QTest::newRow("root") << some("/") << true;
        QTest::newRow("invite landing") << some("/invite/Ab12") << true;
        QTest::newRow("join with code") << some("/join/rookery/Ab12") << true;
    }
    void allowsOnlyInternalRedirects()
    {
        QFETCH(MaybeText, location);
        QFETCH(bool, safe);
        QCOMPARE(isSafeInternalRedirect(location), safe);
    }

    void testsTemplateLinkShapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("looksRight");
        // Nothing typed, or nothing but blanks, does not count as a wrong shape; the text is
        // trimmed before the test.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks only") << "   " << true;
        QTest::newRow("short link") << "https://discord.new/abc123" << true;
        QTest::newRow("short link, no scheme, final slash") << "discord.new/abc123/" << true;
        QTest::newRow("page link with www") << "http://www.discord.com/template/Ab12" << true;
        QTest::newRow("bare code with blanks around") << "  Ab12  " << true;
        // The length of a bare code is bounded on both sides: one character is too short, 40 still
        // fit and 41 do not.
        QTest::newRow("one character") << "a" << false;
        QTest::newRow("41 characters") << QString(41, QLatin1Char('a')) << false;
        QTest::newRow("40 characters") << QString(40, QLatin1Char('a')) << true;
        QTest::newRow("upper-case scheme") << "HTTPS://discord.new/abc123" << false;
        QTest::newRow("other path") << "https://discord.com/invite/abc123" << false;
        // The known host must be followed by the path. Here it is only the beginning of a longer
        // host name.
        QTest::newRow("other domain") << "https://discord.new.evil.example/abc" << false;
        QTest::newRow("two final slashes") << "discord.new/abc//" << false;
    }
    void testsTemplateLinkShapes()
    {
        QFETCH(QString, text);
        QFETCH(bool, looksRight);
        QCOMPARE(ServerTemplateImportDialogModel::looksLikeTemplateLink(text), looksRight);
    }

    void buildsTextsFromCounts()
    {
        QCOMPARE(ServerTemplateImportDialogModel::skippedNote({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
                 QStringLiteral("Imported. 3 item(s) skipped: a, b, c"));
        QCOMPARE(InviteDialogModel::maxUsesLabel(QVariant()), QStringLiteral("Unlimited"));
        QCOMPARE(InviteDialogModel::maxUsesLabel(1), QStringLiteral("1 use"));
        QCOMPARE(InviteDialogModel::maxUsesLabel(25), QStringLiteral("25 uses"));
        // A variant made from nullptr is not the same as the invalid QVariant() given to
        // maxUsesLabel above; both stand for no limit.
        QCOMPARE(InviteDialogModel::expiryLabel(QVariant::fromValue(nullptr)), QStringLiteral("Never"));
        // 21600 / 3600 = 6.
        QCOMPARE(InviteDialogModel::expiryLabel(21600), QStringLiteral("6 hours"));
    }

    // Each row runs one error through both dialogs. For 404, 413 and 502 the import dialog has
    // wording of its own and ignores the message, while the create dialog shows it. Otherwise,
    // rate limits aside, a trimmed message is shown if there is one, and a blank one falls back to
    // a fixed text.
    void wordsRefusals_data()
    {
        QTest::addColumn<int>("status");  // 0: rate limited, -1: no answer
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("import");
        QTest::addColumn<QString>("create");
        const QString invalid = QStringLiteral("That template link looks invalid or has expired.");
        const QString importFailed = QStringLiteral("Failed to import server. Please try again.");
        const QString createFailed = QStringLiteral("Failed to create server. Please try again.");
        const QString limit = QStringLiteral("You've reached your limit. Please try again later.");
        QTest::newRow("rate limited") << 0 << "" << limit << limit;
        QTest::newRow("404") << 404 << "Template not found" << invalid << "Template not found";
        QTest::newRow("400 with message") << 400 << " Bad template " << "Bad template" << "Bad template";
        // Blank after trimming, so both fall back. For a 400 the import dialog blames the link;
        // for the 500 further down it gives the general text.
        QTest::newRow("400 blank") << 400 << "  " << invalid << createFailed;
        QTest::newRow("413") << 413 << "x" << "That template is too large to import." << "x";
        QTest::newRow("502") << 502 << "x" << "Couldn't reach Discord. Please try again." << "x";
        QTest::newRow("500 blank") << 500 << "" << importFailed << createFailed;
        QTest::newRow("409 with message") << 409 << "Busy" << "Busy" << "Busy";
        QTest::newRow("no answer") << -1 << "Connection failed" << "Connection failed" << "Connection failed";
        QTest::newRow("no answer, blank") << -1 << "" << importFailed << createFailed;
    }
    void wordsRefusals()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, import);
        QFETCH(QString, create);
        // Turns the number into the matching kind of error. Each branch is wrapped in ApiError
        // because the branches of a conditional need a common type.
        const ApiError error = status == 0    ? ApiError(ApiRateLimited{})
                               : status == -1 ? ApiError(ApiNetworkError{message})
                                              : ApiError(ApiHttpError{status, message, std::nullopt, std::nullopt});
        QCOMPARE(ServerTemplateImportDialogModel::textFor(error), import);
        QCOMPARE(CreateServerDialogModel::textFor(error), create);
    }

    void slugIsTheVanitySlugElseTheHandle()
    {
        // A null pointer leaves the key out of the JSON, while "" writes an empty value, so a
        // missing slug and an empty slug are told apart.
        const auto server = [](const char* slug, const char* handle) {
            QJsonObject o{{QStringLiteral("server_id"), QStringLiteral("s1")}, {QStringLiteral("name"), QStringLiteral("S")},
                          {QStringLiteral("cs_url"), QStringLiteral("http://127.0.0.1:1")}};
            if (slug)
                o.insert(QStringLiteral("vanity_slug"), QString::fromUtf8(slug));
            if (handle)
                o.insert(QStringLiteral("handle"), QString::fromUtf8(handle));
            return Server::fromJson(o);
        };
        QCOMPARE(serverLinkSlug(server("corvids", "corvid-commons")), some("corvids"));
        QCOMPARE(serverLinkSlug(server(nullptr, "corvid-commons")), some("corvid-commons"));
        QCOMPARE(serverLinkSlug(server("", "corvid-commons")), some("corvid-commons"));
        QCOMPARE(serverLinkSlug(server(nullptr, nullptr)), none);
    }
};

QTEST_GUILESS_MAIN(InviteLinksTest)
#include "InviteLinksTest.moc"
