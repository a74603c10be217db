/*
 * Tests ReportSheetModel and the report sheet against a local service that keeps the submitted
 * reports and journals the requests. Each test, and each data row, gets a fresh service and
 * signed-in app, so the count of stored reports starts at zero. Tests of an outcome go through the
 * submit() helper, which turns the two outcome signals into one string, and then compare the
 * service's list, the last request or the model's state. The last test loads the QML sheet in a
 * window and drives it with mouse clicks.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

#include "QmlModules.h"
#include "SignedInApp.h"
#include "devservice/Control.h"
#include "devservice/world/SocialData.h"
#include "shared/widgets/ReportSheetModel.h"

using namespace ch;
using namespace ch::devservice;

namespace {

// Repeater delegates are found through the item tree, not the object tree.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

} // namespace

class ReportSheetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DevServiceFixture> service;
    // Declared after service so that it is destroyed first should cleanup() not have run: its
    // client was built with the service's URLs.
    std::unique_ptr<test::SignedInApp> app;

    // A reference into the running service's data, so it shows new reports without being fetched
    // again; it dies with the service.
    QList<ModerationReport>& reports() { return service->world().part<SocialData>().reports(); }

    // Submits with the model and waits for its outcome: "" on success, else the failure text.
    QString submit(ReportSheetModel& model, const QString& detail)
    {
        // Both spies exist before submit() is called, so an outcome signalled during the call
        // itself is not missed.
        QSignalSpy done(&model, &ReportSheetModel::submitted);
        QSignalSpy failed(&model, &ReportSheetModel::failed);
        model.submit(detail);
        // After 10 s without either signal the returned text equals none of the expected ones, so
        // the caller's comparison fails.
        if (!QTest::qWaitFor([&] { return !done.isEmpty() || !failed.isEmpty(); }, 10000))
            return QStringLiteral("(no outcome)");
        return failed.isEmpty() ? QString() : failed.first().first().toString();
    }

private slots:
    // Runs before each data row too, which lets the rows report the same thing-1 without counting
    // as repeats.
    void init()
    {
        service = std::make_unique<test::DevServiceFixture>();
        app = std::make_unique<test::SignedInApp>(*service, QStringLiteral("demo"), QStringLiteral("corvid-commons"));
    }
    void cleanup()
    {
        app.reset();
        service.reset();
    }

    void categoryTogglesTheButton()
    {
        ReportSheetModel model;
        QCOMPARE(model.categories().size(), 8);
        QCOMPARE(model.categories().first().toMap().value(QStringLiteral("value")).toString(), QStringLiteral("csam"));
        QVERIFY(!model.canSubmit());
        model.toggleCategory(QStringLiteral("spam"));
        QVERIFY(model.canSubmit());
        // A different category replaces the chosen one; the same one again clears it, so at most
        // one is held.
        model.toggleCategory(QStringLiteral("harassment"));
        QCOMPARE(model.category(), QStringLiteral("harassment"));
        model.toggleCategory(QStringLiteral("harassment"));
        QVERIFY(!model.canSubmit());
        QSignalSpy failed(&model, &ReportSheetModel::failed);
        // Without a category submit() starts nothing: submitting is false right after the call,
        // not only after a reply.
        model.submit(QStringLiteral("no category"));
        QVERIFY(!model.submitting());
        QVERIFY(reports().isEmpty());
    }

    void sendsWhatTheSheetHolds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("serverId");
        QTest::addColumn<QString>("channelId");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("storedDetail");
        // Surrounding white space is cut: "  spam links\n" is stored as "spam links", and three
        // blanks leave nothing to send.
        QTest::newRow("a channel message with details") << "cs_message" << "s1" << "c1" << "  spam links\n" << "spam links";
        QTest::newRow("blank details are not sent") << "cs_attachment" << "s1" << "c1" << "   " << "";
        QTest::newRow("a user: no server or channel") << "user" << "" << "" << "" << "";
    }
    void sendsWhatTheSheetHolds()
    {
        QFETCH(QString, type);
        QFETCH(QString, serverId);
        QFETCH(QString, channelId);
        QFETCH(QString, detail);
        QFETCH(QString, storedDetail);
        ReportSheetModel model;
        // setProperty() takes names as text: one the model does not declare becomes a dynamic
        // property without an error, so a rename in the model has to be carried over here.
        model.setProperty("entityId", QStringLiteral("thing-1"));
        model.setProperty("entityType", type);
        model.setProperty("entityServerId", serverId);
        model.setProperty("entityChannelId", channelId);
        model.toggleCategory(QStringLiteral("spam"));
        QCOMPARE(submit(model, detail), QString());
        QVERIFY(!model.submitting());
        QCOMPARE(reports().size(), 1);
        const ModerationReport& r = reports().first();
        QCOMPARE(r.entityType, type);
        QCOMPARE(r.entityId, QStringLiteral("thing-1"));
        QCOMPARE(r.category, QStringLiteral("spam"));
        QCOMPARE(r.detail, storedDetail);
        QCOMPARE(r.entityServerId, serverId);
        QCOMPARE(r.entityChannelId, channelId);
        // Absent keys are absent on the wire, not empty.
        const JournalEntry sent = service->control().journal().last();
        QCOMPARE(sent.path, QStringLiteral("/api/v1/reports"));
        // The quotes make the search match the JSON key; comparing with !isEmpty() checks both
        // presence and absence.
        QCOMPARE(sent.body.contains("\"detail\""), !storedDetail.isEmpty());
        QCOMPARE(sent.body.contains("entity_server_id"), !serverId.isEmpty());
    }

    void failuresKeepTheSheetWithTheirText_data()
    {
        QTest::addColumn<int>("fault");  // 0: a second report of the same thing
        QTest::addColumn<QString>("text");
        QTest::newRow("reported before") << 0 << "You've already reported this.";
        QTest::newRow("a server failure with a message") << 500 << "Moderation is resting";
        QTest::newRow("the network") << -1 << "Failed to submit report. Please try again.";
    }
    void failuresKeepTheSheetWithTheirText()
    {
        QFETCH(int, fault);
        QFETCH(QString, text);
        ReportSheetModel model;
        model.setProperty("entityId", QStringLiteral("m-9"));
        model.setProperty("entityType", QStringLiteral("dm_message"));
        model.toggleCategory(QStringLiteral("other"));
        if (fault == 0) {
            // The first report succeeds and keeps the category chosen, so the second submit()
            // below is a repeat. It differs in its detail, which does not make it a new report.
            QCOMPARE(submit(model, QString()), QString());
        } else {
            // A dropped connection is tried again once: drop every attempt.
            Fault f{"POST", QStringLiteral("/api/v1/reports"), {}, fault < 0 ? -1 : 1, 0, fault < 0, std::nullopt};
            // For 500 the fault answers with the server's own message, which the model passes on;
            // a dropped connection brings no message, so the model's general text appears.
            if (fault > 0)
                f.reply = Reply::error(fault, QStringLiteral("Moderation is resting"), QStringLiteral("x"));
            service->control().injectFault(f);
        }
        QCOMPARE(submit(model, QStringLiteral("details")), text);
        QVERIFY(!model.submitting());
        // Category and button survive a failure, so the user can send again without choosing anew.
        QCOMPARE(model.category(), QStringLiteral("other"));
        QVERIFY(model.canSubmit());
    }

    void categoriesInTheirOrderAndTheSubmittedText()
    {
        ReportSheetModel model;
        QCOMPARE(model.categories().size(), 8);
        QCOMPARE(model.categories().first().toMap().value(QStringLiteral("label")).toString(),
                 QStringLiteral("Child sexual abuse material"));
        QCOMPARE(model.categories().at(1).toMap().value(QStringLiteral("label")).toString(),
                 QStringLiteral("Illegal content"));
        QCOMPARE(model.categories().last().toMap().value(QStringLiteral("value")).toString(), QStringLiteral("other"));
        model.setProperty("entityId", QStringLiteral("u-1"));
        model.setProperty("entityType", QStringLiteral("user"));
        model.toggleCategory(QStringLiteral("csam"));
        // submit() has a spy of its own but returns only failures, so the success text needs this
        // second one.
        QSignalSpy done(&model, &ReportSheetModel::submitted);
        QCOMPARE(submit(model, QString()), QString());
        QCOMPARE(done.first().first().toString(), QStringLiteral("Your report has been submitted."));
    }

    void detailsStopAt2000Characters()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setInitialProperties({{QStringLiteral("entityId"), QStringLiteral("u1")}, {QStringLiteral("entityType"), QStringLiteral("user")}});
        view.setSource(QUrl(QStringLiteral("qrc:/CorvidHall/Widgets/ReportSheet.qml")));
        QVERIFY2(view.rootObject(), qPrintable(view.errors().isEmpty() ? QString() : view.errors().first().toString()));
        view.resize(600, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* details = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("reportDetails"));
        auto* button = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("reportSubmit"));
        QVERIFY(details && button);
        QVERIFY(!button->isEnabled());
        // One character over the limit: the field cuts 2001 to 2000. Text alone does not enable
        // the button; that takes a category.
        details->setProperty("text", QString(2001, QLatin1Char('x')));
        QCOMPARE(details->property("length").toInt(), 2000);
        QCOMPARE(view.rootObject()->findChild<QQuickItem*>(QStringLiteral("reportCounter"))->property("text").toString(),
                 QStringLiteral("2000/2000"));
        auto* chip = findItem(view.rootObject(), QStringLiteral("reportCategory_spam"));
        QVERIFY(chip);
        // The chip's middle is converted to window coordinates, which mouseClick() expects. The
        // second click at the same spot takes the choice back, and the button is disabled again.
        QTest::mouseClick(&view, Qt::LeftButton, {}, chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2)).toPoint());
        QTRY_VERIFY(button->isEnabled());
        QTest::mouseClick(&view, Qt::LeftButton, {}, chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2)).toPoint());
        QTRY_VERIFY(!button->isEnabled());
    }
};

QTEST_MAIN(ReportSheetTest)
#include "ReportSheetTest.moc"
