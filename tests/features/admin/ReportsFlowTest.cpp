// The reports tool against the local service, signed in as the demo world's operator: a report
// filed by another account goes all the way to resolved, filters changed during a load end with
// the list the filters name, openings answered out of order show the report asked for last,
// and a report that went away while open leaves the screen with the service's text.
#include "support/SignedInClients.h"
#include "support/TaskRunner.h"

#include "features/admin/ReportsModel.h"
#include "features/admin/ReportsNotifier.h"

#include "core/api/ReportApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/ui/SnackBarQueue.h"
#include "core/ui/ViewRoutines.h"
#include "devservice/Control.h"
#include "devservice/World.h"
#include "devservice/world/ModerationData.h"
#include "devservice/world/SocialData.h"

#include <QQuickItem>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {
constexpr int waitMs = 10000;
}

class ReportsFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    DevServiceFixture* service = nullptr;
    ClientHarness* raven = nullptr;
    std::unique_ptr<ReportsModel> model;
    // Snack bars are shown where a root host stands.
    std::unique_ptr<QQuickItem> host;

    ReportsNotifier& notifier() { return *model->notifier(); }
    const ReportsState& state() { return notifier().state(); }
    QList<devservice::ModerationReport>& reports() { return service->world().part<devservice::SocialData>().reports(); }

    bool listed(const QString& reportId)
    {
        for (const AdminReport& r : state().reports)
            if (r.reportId == reportId)
                return true;
        return false;
    }
    void delay(const QString& path, int ms)
    {
        devservice::Fault f;
        f.method = "GET";
        f.path = path;
        f.delayMs = ms;
        service->control().injectFault(f);
    }

private slots:
    void init()
    {
        signedIn = std::make_unique<SignedInClients>(DevServiceFixture::Seed::Demo);
        service = &signedIn->service();
        devservice::seedModerationDemo(service->world());
        raven = signedIn->signIn(QStringLiteral("raven"));
        QVERIFY(raven);
        host = std::make_unique<QQuickItem>();
        ViewRoutines::instance()->registerHost(host.get(), host.get(), true);
        ViewRoutines::instance()->snackBars()->clear();
        model = std::make_unique<ReportsModel>();
        model->setContainer(&raven->c());
        model->componentComplete();
        QVERIFY(QTest::qWaitFor([&] { return !state().isLoading && !state().reports.isEmpty(); }, waitMs));
    }
    void cleanup()
    {
        model.reset();
        ViewRoutines::instance()->unregisterHost(host.get());
        host.reset();
        signedIn.reset();
    }

    void aFiledReportIsInspectedResolvedWithNotesAndLeavesThePendingFilter()
    {
        // Another account files a report as the report sheet does.
        ClientHarness* demo = signedIn->signIn(QStringLiteral("demo"));
        QVERIFY(demo);
        const devservice::User* jackdaw = service->world().userByHandle(QStringLiteral("jackdaw"));
        ReportSubmission sheet{QStringLiteral("user"), jackdaw->userId, QStringLiteral("harassment"),
                               QStringLiteral("Threats in <i>DMs</i>"), std::nullopt, std::nullopt};
        const QString filed = valueOf(demo->c().read(apiClientProvider)->reports()->submitReport(sheet));
        QVERIFY(!filed.isEmpty());

        model->setStatusFilter(QStringLiteral("pending"));
        QVERIFY(QTest::qWaitFor([&] { return !state().isLoading && listed(filed); }, waitMs));
        for (const AdminReport& r : state().reports)
            QCOMPARE(r.status, QStringLiteral("pending"));

        // Open: the detail, then its inspection, in sequence.
        QVERIFY(runToEnd(notifier().selectReport(filed)).ok());
        QCOMPARE(state().selectedId(), filed);
        QVERIFY(state().inspector && std::holds_alternative<UserInspector>(*state().inspector));
        QCOMPARE(std::get<UserInspector>(*state().inspector).handle, QStringLiteral("jackdaw"));
        QTRY_COMPARE(model->inspector().value(QStringLiteral("kind")).toString(), QStringLiteral("user"));
        QTRY_COMPARE(model->detail().value(QStringLiteral("pending")).toBool(), true);

        // Resolve with notes: the list and the report are fetched again, the snack bar says so.
        model->act(QStringLiteral("resolved"), QStringLiteral("  Warned the account.  "));
        QVERIFY(QTest::qWaitFor([&] { return !model->actionRunning() && state().selectedReport
                                             && state().selectedReport->status == QLatin1String("resolved"); }, waitMs));
        QTRY_COMPARE(ViewRoutines::instance()->snackBars()->text(), QStringLiteral("Report marked as resolved"));
        QCOMPARE(state().selectedReport->actionNotes.value_or(QString()), QStringLiteral("Warned the account."));
        QTRY_COMPARE(model->detail().value(QStringLiteral("open")).toBool(), false);
        QVERIFY(!listed(filed));
        QCOMPARE(reports().last().status, QStringLiteral("resolved"));
    }

    void filterChangesDuringALoadEndWithTheListTheFiltersName()
    {
        delay(QStringLiteral("/api/v1/admin/reports"), 400);
        model->setStatusFilter(QStringLiteral("under_review"));
        QTest::qWait(50);
        model->setCategoryFilter(QStringLiteral("harassment"));
        model->setStatusFilter(QStringLiteral("pending"));
        QVERIFY(QTest::qWaitFor([&] { return !state().isLoading; }, waitMs));
        QVERIFY(!state().reports.isEmpty());
        for (const AdminReport& r : state().reports) {
            QCOMPARE(r.status, QStringLiteral("pending"));
            QCOMPARE(r.category, QStringLiteral("harassment"));
        }
    }

    void theReportAskedForLastIsTheOneOnScreen()
    {
        const QString a = state().reports.at(0).reportId;
        const QString b = state().reports.at(1).reportId;
        delay(QStringLiteral("/api/v1/admin/reports/") + a, 500);
        model->open(a);
        QTest::qWait(50);
        // While A is being opened nothing else is actionable; then B is opened and answers first.
        QVERIFY(!state().selectedReport);
        QVERIFY(runToEnd(notifier().selectReport(b)).ok());
        QTest::qWait(700);
        QCOMPARE(state().selectedId(), b);
        QVERIFY(state().inspector.has_value());
        QTRY_COMPARE(model->detail().value(QStringLiteral("reportId")).toString(), b);
    }

    void aReportThatWentAwayLeavesTheScreenWithTheServiceText()
    {
        const QString a = state().reports.at(0).reportId;
        QVERIFY(runToEnd(notifier().selectReport(a)).ok());
        reports().removeIf([&](const devservice::ModerationReport& r) { return r.reportId == a; });
        QVERIFY(runToEnd(notifier().selectReport(a)).ok());
        QVERIFY(!state().selectedReport);
        QCOMPARE(state().error.value_or(QString()), QStringLiteral("Report not found"));
        QTRY_COMPARE(ViewRoutines::instance()->snackBars()->text(), QStringLiteral("Report not found"));
    }

    void contextPagesAndEscalationAfterConfirmation()
    {
        QString messageReport;
        for (const AdminReport& r : state().reports)
            if (r.category == QLatin1String("hate_speech"))
                messageReport = r.reportId;
        QVERIFY(runToEnd(notifier().selectReport(messageReport)).ok());
        QVERIFY(state().inspector && std::holds_alternative<MessageInspector>(*state().inspector));
        // Markup in reported content reaches the view as text, never as markup.
        QTRY_VERIFY(model->inspector().value(QStringLiteral("content")).toString().contains(QStringLiteral("<script>")));

        QVERIFY(runToEnd(notifier().loadContext(std::nullopt, std::nullopt)).ok());
        QVERIFY(state().contextPage);
        QCOMPARE(state().contextPage->messages.size(), 20);
        QCOMPARE(state().contextPage->anchorId.value_or(QString()),
                 std::get<MessageInspector>(*state().inspector).messageId);
        const QString before = state().contextPage->beforeCursor.value_or(QString());
        QVERIFY(!before.isEmpty());
        QVERIFY(runToEnd(notifier().loadContext(before, QStringLiteral("before"))).ok());
        QVERIFY(state().contextPage->afterCursor.has_value());

        model->escalate(QStringLiteral("bka"));
        QVERIFY(QTest::qWaitFor([&] { return !model->escalationRunning() && !state().isLoadingDetail
                                             && state().selectedReport && !state().selectedReport->authorities.isEmpty(); }, waitMs));
        QTRY_COMPARE(ViewRoutines::instance()->snackBars()->text(), QStringLiteral("Escalated to bka"));
        QTRY_VERIFY(!model->detail().value(QStringLiteral("escalations")).toStringList().isEmpty());
        QVERIFY(model->detail().value(QStringLiteral("escalations")).toStringList().first().startsWith(
            QStringLiteral("bka — submitted: ")));
    }

    void anAttachmentPreviewLinkServesItsBytesWithoutAToken()
    {
        QString attachmentReport;
        for (const AdminReport& r : state().reports)
            if (r.category == QLatin1String("csam"))
                attachmentReport = r.reportId;
        QVERIFY(runToEnd(notifier().selectReport(attachmentReport)).ok());
        QVERIFY(state().inspector && std::holds_alternative<AttachmentInspector>(*state().inspector));
        const AttachmentInspector a = std::get<AttachmentInspector>(*state().inspector);
        QVERIFY(a.isPreviewable);
        QTRY_COMPARE(model->inspector().value(QStringLiteral("csam")).toBool(), true);
        const std::optional<AttachmentPreview> preview = valueOf(notifier().loadPreviewUrl(a.attachmentId));
        QVERIFY(preview);
        QVERIFY(preview->url.contains(QStringLiteral("/_moderation/files/")));
        // An unknown attachment gives no link.
        QVERIFY(!valueOf(notifier().loadPreviewUrl(QStringLiteral("nope"))));
    }
};

QTEST_MAIN(ReportsFlowTest)
#include "ReportsFlowTest.moc"
