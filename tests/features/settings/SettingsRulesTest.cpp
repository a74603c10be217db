// The rules behind the settings screens that need no view: how a session tile describes its
// session, the status chips and the download addresses of the data-rights page, and the per-user
// link-preview flag with its fallbacks, and how the sessions list applies a reload as row changes.
#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QtTest>

#include "core/auth/AuthNotifier.h"
#include "core/services/LinkPreviews.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"
#include "features/settings/DataRightsModel.h"
#include "features/settings/SessionText.h"
#include "features/settings/SessionsModel.h"

using namespace ch;

namespace {
// Checks the settings rules by calling them directly, without a window. Table tests take their
// rows from the `_data` slot of the same name and fetch the columns by those names. The
// link-preview tests run provider containers over a preference store in a temporary directory; the
// stored value shows only after the microtasks are drained, so the order of read, drain and read
// matters. The reload test feeds one sessions model two lists built from short ids, records the
// signals of the second load, and compares both the signals and the resulting rows.
QList<ActiveSession> sessionsNamed(const QString& ids)
{
    QList<ActiveSession> out;
    // Skipping empty parts turns an empty string into an empty list, where a plain split would
    // give one session without an id. "a d" gives two sessions, with ids a and d and device names
    // A and D.
    for (const QString& id : ids.split(u' ', Qt::SkipEmptyParts))
        out.append(ActiveSession::fromJson(QJsonObject{{"token_id", id},
                                                       {"device_name", id.toUpper()},
                                                       {"os", "Linux"},
                                                       {"browser", "CorvidHall"},
                                                       {"created_at", "2026-12-01T10:00:00Z"},
                                                       {"last_used_at", "2026-12-27T10:00:00Z"}}));
    return out;
}
} // namespace

// QtTest runs the private slots in the order they are declared and calls a `_data` slot just
// before its namesake, which then runs once per row.
class SettingsRulesTest : public QObject {
    Q_OBJECT

private slots:
    void deviceIcon_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<int>("device");
        // The enum travels through the table as an int, so the column needs no meta-type of its
        // own and a mismatch prints as two numbers.
        const int desktop = int(SessionText::Device::Desktop), mobile = int(SessionText::Device::Mobile),
                  generic = int(SessionText::Device::Generic);
        QTest::newRow("windows") << "Windows 11" << desktop;
        QTest::newRow("linux") << "Ubuntu Linux" << desktop;
        // The match ignores case, and a Mac counts as Mobile here, not as Desktop.
        QTest::newRow("mac in any case") << "MACOS 14" << mobile;
        QTest::newRow("ios") << "iOS 17" << mobile;
        QTest::newRow("android") << "android" << mobile;
        // This text holds two known words. Desktop as the result fixes that Windows is looked for
        // before Mac.
        QTest::newRow("windows before mac") << "Windows on a Mac" << desktop;
        // Again two known words: Mac has to win over Linux although Linux comes first in the text,
        // so the order of the checks decides, not the position.
        QTest::newRow("mac before linux") << "Linux in a Mac VM" << mobile;
        QTest::newRow("none of the five") << "FreeBSD" << generic;
        QTest::newRow("empty") << "" << generic;
    }
    void deviceIcon()
    {
        QFETCH(QString, os);
        QFETCH(int, device);
        QCOMPARE(int(SessionText::deviceOf(os)), device);
    }

    void location_data()
    {
        QTest::addColumn<QVariant>("city");
        QTest::addColumn<QVariant>("country");
        QTest::addColumn<QVariant>("address");
        QTest::addColumn<QString>("text");
        // An invalid QVariant stands for a value that is absent. The test turns it into nullopt,
        // which is not the same as a present but empty string.
        const QVariant none;
        QTest::newRow("address only") << none << none << QVariant("10.0.0.1") << "10.0.0.1";
        // With one place part there is no comma, and the address moves into brackets; alone, as in
        // the row above, it stands without them.
        QTest::newRow("city and address") << QVariant("Berlin") << none << QVariant("10.0.0.1") << "Berlin (10.0.0.1)";
        QTest::newRow("city and country") << QVariant("Berlin") << QVariant("Germany") << none << "Berlin, Germany";
        QTest::newRow("all three") << QVariant("Berlin") << QVariant("Germany") << QVariant("10.0.0.1") << "Berlin, Germany (10.0.0.1)";
        QTest::newRow("country only") << none << QVariant("Austria") << none << "Austria";
        QTest::newRow("nothing") << none << none << none << "";
    }
    void location()
    {
        QFETCH(QVariant, city);
        QFETCH(QVariant, country);
        QFETCH(QVariant, address);
        QFETCH(QString, text);
        // Only validity is tested, so a valid variant holding an empty string would still reach
        // the function as a present value.
        const auto opt = [](const QVariant& v) { return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt; };
        QCOMPARE(SessionText::location(opt(city), opt(country), opt(address)), text);
    }

    void relativeTime_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("a second") << qint64(1) << "Just now";
        // The test subtracts this value, so -30 means a moment 30 seconds after now. A clock that
        // runs ahead must not produce a negative age.
        QTest::newRow("in the future") << qint64(-30) << "Just now";
        QTest::newRow("59 s") << qint64(59) << "Just now";
        QTest::newRow("one minute") << qint64(60) << "1 minute ago";
        // 59 * 60 + 59 is 3599 seconds, one short of an hour. The minutes are cut off, not
        // rounded, or this would read as 60 minutes.
        QTest::newRow("59 minutes") << qint64(59 * 60 + 59) << "59 minutes ago";
        QTest::newRow("one hour") << qint64(3600) << "1 hour ago";
        QTest::newRow("23 hours") << qint64(23 * 3600) << "23 hours ago";
        QTest::newRow("one day") << qint64(86400) << "1 day ago";
        QTest::newRow("six days") << qint64(6 * 86400) << "6 days ago";
    }
    void relativeTime()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // The clock is read once and handed in as the reference. Two readings could differ and
        // push a boundary row such as 59 s over to the next text.
        const QDateTime now = QDateTime::currentDateTime();
        QCOMPARE(SessionText::relativeTime(now.addSecs(-secondsAgo), now), text);
    }

    void olderThanAWeekShowsTheLocalDate()
    {
        // Eight days before 20 March is 12 March. The expected text puts the day before the month
        // and pads neither with a zero. Noon keeps the date clear of a clock change around
        // midnight.
        const QDateTime now(QDate(2026, 3, 20), QTime(12, 0));
        QCOMPARE(SessionText::relativeTime(now.addDays(-8), now), QStringLiteral("12/3/2026"));
    }

    void statusChips_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("color");
        // QColor built from a QRgb ignores the alpha byte, so the comparison is about the red,
        // green and blue parts.
        QTest::newRow("completed") << "completed" << QColor(0xFF00E676);
        QTest::newRow("failed") << "failed" << QColor(0xFFED4245);
        QTest::newRow("rejected") << "rejected" << QColor(0xFFED4245);
        QTest::newRow("running") << "running" << QColor(0xFF7C4DFF);
        QTest::newRow("approved") << "approved" << QColor(0xFF7C4DFF);
        QTest::newRow("pending") << "pending" << QColor(0xFF72767D);
        // An unknown status gets the same grey as "pending", so a status the client has no entry
        // for still draws a chip.
        QTest::newRow("a word not in the table") << "archived" << QColor(0xFF72767D);
    }
    void statusChips()
    {
        QFETCH(QString, status);
        QFETCH(QColor, color);
        QCOMPARE(DataRightsModel::chipColor(status), color);
    }

    void downloadAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("safe");
        QTest::newRow("https") << "https://files.corvidhall.app/export.zip?sig=1" << true;
        // Plain http passes for the loopback address and, in the next row, for localhost; any
        // other host needs https.
        QTest::newRow("http to loopback") << "http://127.0.0.1:4100/_downloads/x.zip" << true;
        QTest::newRow("http to localhost") << "http://localhost:4100/x.zip" << true;
        QTest::newRow("http elsewhere") << "http://files.example/x.zip" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("smb") << "smb://share/x" << false;
        QTest::newRow("custom scheme") << "corvidhall://join/x" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        // The scheme alone is not enough: an https address without a host is refused too.
        QTest::newRow("no host") << "https:///x" << false;
        QTest::newRow("garbage") << "not a url" << false;
    }
    void downloadAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, safe);
        // Strict parsing makes "not a url" an invalid QUrl because of its blanks. The tolerant
        // mode would escape them and test something else.
        QCOMPARE(DataRightsModel::isSafeDownloadUrl(QUrl(url, QUrl::StrictMode)), safe);
    }

    // The flag of the user signed in, falling back to the unscoped value, then on.
    void linkPreviewsFallBack_data()
    {
        QTest::addColumn<QVariant>("scoped");
        QTest::addColumn<QVariant>("unscoped");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing stored") << QVariant() << QVariant() << true;
        QTest::newRow("unscoped only") << QVariant() << QVariant(false) << false;
        // Both keys are stored and disagree, which shows that the scoped one is looked at first.
        QTest::newRow("the user's own wins") << QVariant(true) << QVariant(false) << true;
        QTest::newRow("the user's own off") << QVariant(false) << QVariant() << false;
    }
    void linkPreviewsFallBack()
    {
        QFETCH(QVariant, scoped);
        QFETCH(QVariant, unscoped);
        QFETCH(bool, shown);
        // Declared first so that it is destroyed last: the container goes, then the store, and
        // only then the directory that holds its file.
        QTemporaryDir dir;
        auto store = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("p.ini")));
        // An invalid variant leaves the key out altogether. Writing false instead would hide the
        // fallback this test is about.
        if (scoped.isValid())
            store->setBool(QStringLiteral("u1:link_previews_enabled"), scoped.toBool());
        if (unscoped.isValid())
            store->setBool(QStringLiteral("link_previews_enabled"), unscoped.toBool());
        // The user id is pinned to u1, which makes "u1:link_previews_enabled" the scoped key.
        ProviderContainer c({overrideWithValue(preferenceStoreProvider, store),
                             overrideWithValue(currentUserIdProvider, std::optional<QString>(QStringLiteral("u1")))});
        // This first read also starts the load, which ends in a microtask. It must come before the
        // drain, or there would be nothing to wait for.
        QCOMPARE(c.read(linkPreviewsEnabledProvider), true); // on until loaded
        drainMicrotasks();
        QCOMPARE(c.read(linkPreviewsEnabledProvider), shown);
    }

    void linkPreviewsSwitchWritesTheKeyOfWhoIsSignedIn()
    {
        QTemporaryDir dir;
        auto store = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("p.ini")));
        {
            // Without a user id the switch has no prefix to use and writes the unscoped key.
            ProviderContainer signedOut({overrideWithValue(preferenceStoreProvider, store),
                                         overrideWithValue(currentUserIdProvider, std::optional<QString>())});
            signedOut.read(linkPreviewsEnabledProvider);
            drainMicrotasks();
            // The result is kept only to avoid discarding it. The checks below run without a
            // drain, so state and stored value must both change within the call.
            [[maybe_unused]] auto done = signedOut.read(linkPreviewsEnabledProvider.notifier()).setEnabled(false);
            QCOMPARE(signedOut.read(linkPreviewsEnabledProvider), false);
            QCOMPARE(store->getBool(QStringLiteral("link_previews_enabled")), std::optional<bool>(false));
        }
        // A second container over the same store starts with fresh state, so what it shows can
        // only come from the stored values.
        ProviderContainer signedIn({overrideWithValue(preferenceStoreProvider, store),
                                    overrideWithValue(currentUserIdProvider, std::optional<QString>(QStringLiteral("u2")))});
        signedIn.read(linkPreviewsEnabledProvider);
        drainMicrotasks();
        // The unscoped value serves every user without one of their own.
        QCOMPARE(signedIn.read(linkPreviewsEnabledProvider), false);
        [[maybe_unused]] auto done = signedIn.read(linkPreviewsEnabledProvider.notifier()).setEnabled(true);
        QCOMPARE(store->getBool(QStringLiteral("u2:link_previews_enabled")), std::optional<bool>(true));
        // Switching on for u2 leaves the unscoped value off, so other users without a value of
        // their own are not affected.
        QCOMPARE(store->getBool(QStringLiteral("link_previews_enabled")), std::optional<bool>(false));
    }

    // A reload reaches the list as the fewest row changes that keep it consistent: runs of new
    // sessions arrive as one insert, gone ones as removals, a changed order as a reset.
    void sessionReloadsAsRowChanges_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // An entry is a sign with the first and last row, counted at the moment of the signal and
        // not in the final list.
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("first load of many") << "" << "a b c d e" << QStringList{"+0..4"};
        QTest::newRow("new sessions in the middle") << "a d" << "a b c d" << QStringList{"+1..2"};
        // After a goes in at row 0 the list is a b, so c arrives at row 2.
        QTest::newRow("new at both ends") << "b" << "a b c" << QStringList{"+0..0", "+2..2"};
        QTest::newRow("one gone") << "a b c" << "a c" << QStringList{"-1..1"};
        // b leaves row 1, which gives a c. Then x at row 0 gives x a c, and y lands at row 3.
        // Removals come first, so the insert rows already match the final list.
        QTest::newRow("gone and new") << "a b c" << "x a c y" << QStringList{"-1..1", "+0..0", "+3..3"};
        QTest::newRow("order changed") << "a b c" << "c a b" << QStringList{"reset"};
        // Neighbouring removals are not merged. They run from the last row to the first, so the
        // rows still to be removed keep their numbers.
        QTest::newRow("all gone") << "a b" << "" << QStringList{"-1..1", "-0..0"};
    }
    void sessionReloadsAsRowChanges()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, changes);
        SessionsModel model;
        // The tester listens to the model's signals and checks its consistency at each change; in
        // this mode a violation fails the running test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first load happens before the signals are connected, so `seen` holds the changes of
        // the reload alone.
        model.setSessions(sessionsNamed(before));
        QStringList seen;
        // Builds one recorder per sign. The sign is captured by value because it is a parameter
        // and is gone once the outer lambda returns.
        const auto range = [&](const char* sign) {
            return [&seen, sign](const QModelIndex&, int first, int last) {
                seen.append(QString::fromLatin1(sign) + QString::number(first) + QStringLiteral("..") + QString::number(last));
            };
        };
        connect(&model, &QAbstractItemModel::rowsInserted, this, range("+"));
        connect(&model, &QAbstractItemModel::rowsRemoved, this, range("-"));
        connect(&model, &QAbstractItemModel::modelReset, this, [&] { seen.append(QStringLiteral("reset")); });
        model.setSessions(sessionsNamed(after));
        QCOMPARE(seen, changes);
        // Right signals could still leave wrong rows, so the ids are read back through data() and
        // must spell the new list.
        QStringList ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.append(model.data(model.index(row), SessionsModel::SessionIdRole).toString());
        QCOMPARE(ids.join(u' '), after);
    }
};

// Runs with a QCoreApplication only, so a test that needs a window does not belong in this class.
QTEST_GUILESS_MAIN(SettingsRulesTest)
#include "SettingsRulesTest.moc"
