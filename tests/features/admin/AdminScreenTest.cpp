// The operators' console as the client shows it on "/admin", against the local service: only the
// operator reaches it, the categories in both languages, the dashboard's figures, component
// pills in the answer's order and self-test line, an audit entry unfolding its details, an
// address unblocked through the confirmation, and a client error resolved with notes.
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickStyle>
#include <QtTest>

#include "QmlModules.h"
#include "core/theme/AppTheme.h"
#include "devservice/World.h"
#include "devservice/world/AdminData.h"
#include "devservice/world/AdminDemo.h"
#include "features/admin/AdminNotifier.h"
#include "features/auth/AuthScreenHarness.h"
#include "support/QuickItems.h"
#include "support/RequestJournal.h"

using namespace ch;
using namespace ch::test;

namespace {

// The console of a signed-in account on "/admin".
class Console {
public:
    // With `open` false the console opens on open(), so that answers can be scripted first.
    explicit Console(const QString& handle = QStringLiteral("raven"), bool open = true)
    {
        // A failed check leaves the constructor early, with ready still false. That is why the
        // tests begin with QVERIFY(c.ready).
        QVERIFY(h.ready);
        // The login runs while QTRY_VERIFY turns the event loop, so its task is held in a variable
        // until the constructor ends.
        [[maybe_unused]] auto signIn = h.notifier().login(handle + QStringLiteral("@corvidhall.test"),
                                                          handle + QStringLiteral("-password"));
        QTRY_VERIFY(isAuthenticated(h.state()));
        // A fixed size keeps the layout the same in each run. The audit test relies on the height
        // of 900.
        h.view->resize(1280, 900);
        // The parameter hides the method of the same name, hence the explicit this.
        if (open)
            this->open();
        ready = true;
    }
    void open() { h.go(QStringLiteral("/admin")); }
    // May return an item that is not shown at the moment, so click() waits for visibility. Use
    // visible() where being shown is the point.
    QQuickItem* find(const QString& name) { return AuthScreenHarness::findItem(h.view->contentItem(), name); }
    QQuickItem* visible(const QString& name) { return findVisibleQuickItem(h.view->contentItem(), name); }
    QString text(const QString& name)
    {
        // A missing item yields a text such as "<no selfTestText>", so a failed comparison says
        // which item was not there.
        QQuickItem* i = visible(name);
        return i ? i->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }
    // Sends a real mouse click to the centre of the item, so the item must lie inside the window
    // and not be covered. It waits first, because dialogs and pages take time to become usable.
    void click(QQuickItem* item)
    {
        QVERIFY(item);
        QTRY_VERIFY(item->isVisible() && item->isEnabled());
        QTest::mouseClick(h.view.get(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
    }
    void select(const QString& category) { click(find(QStringLiteral("settingsCategory_") + category)); }
    // The data on the service's side, used to check that an action in the window really took
    // effect there.
    devservice::AdminData& admin() { return h.service.world().part<devservice::AdminData>(); }

    AuthScreenHarness h;
    bool ready = false;
};

// Reads the text of each item, or of its named child if childName is given. An item without that
// child gives an empty entry, so the result keeps the same length and order as the items.
QStringList texts(const QList<QQuickItem*>& items, const char* childName)
{
    QStringList out;
    for (QQuickItem* i : items) {
        QQuickItem* label = childName ? AuthScreenHarness::findItem(i, QString::fromLatin1(childName)) : i;
        out << (label ? label->property("text").toString() : QString());
    }
    return out;
}

} // namespace

// Operates the console as a person would, by clicking in a real window, and checks what is shown,
// what was sent and what the service now holds. The tests share one service that is seeded once,
// so changes made by one are seen by the next; expected counts are therefore taken from the
// service at the start of a test. Each test opens its own Console, which signs in before it goes
// to the page. Answers that the page is to receive on opening must be scripted before open().
class AdminScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML that uses Qt Quick Controls is loaded, so it
        // comes before the first window.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppTheme::applyDark();
        devservice::World& world = AuthScreenHarness::sharedService().world();
        devservice::seedAdminDemo(world);
        devservice::seedDemoRateLimits(world);
    }
    // Removes faults set by a test, even one that failed halfway, so that the next one gets the
    // service's own answers.
    void cleanup() { AuthScreenHarness::sharedService().control().clearFaults(); }

    void anAccountWithoutAdminRightsIsSentHome()
    {
        Console c(QStringLiteral("demo"));
        QVERIFY(c.ready);
        QTRY_COMPARE(c.h.router->location(), QStringLiteral("/"));
        // The screen must be absent from the item tree, not just hidden.
        QVERIFY(!c.find(QStringLiteral("adminScreen")));
    }

    void everyCategoryInOrderInBothLanguages()
    {
        Console c;
        QVERIFY(c.ready);
        QTRY_VERIFY(c.find(QStringLiteral("adminScreen")));
        // The two lists are matched by index: ids[6] "ratelimits" belongs to "Ratenbegrenzungen".
        // A new category needs an entry in both at the same place.
        const QStringList ids{"dashboard", "users", "guilds", "storage", "fleet", "audit", "ratelimits", "nodes",
                              "reports", "clientErrors", "battery", "logs", "retention", "dataRequests", "userInspection"};
        const QStringList german{"Übersicht", "Benutzer", "Gilden", "Speicher", "Flotte", "Audit-Protokoll",
                                 "Ratenbegrenzungen", "Cluster", "Meldungen", "Client-Fehler", "Akku", "Protokolle",
                                 "Aufbewahrung", "Datenanfragen", "User-Inspektion"};
        // The language changes while the console is open, so the labels must follow without a
        // reload; QTRY_COMPARE gives them time.
        c.h.setLanguage(QStringLiteral("de"));
        for (int i = 0; i < ids.size(); ++i) {
            QQuickItem* entry = c.find(QStringLiteral("settingsCategory_") + ids[i]);
            QVERIFY2(entry, qPrintable(ids[i]));
            QTRY_COMPARE(AuthScreenHarness::findItem(entry, "settingsCategoryLabel")->property("text").toString(), german[i]);
        }
        // A tool still to come shows its own empty state; a built one its rows.
        c.select(QStringLiteral("storage"));
        QTRY_VERIFY(c.visible(QStringLiteral("adminPending_storage")));
        c.select(QStringLiteral("fleet"));
        QTRY_VERIFY(c.visible(QStringLiteral("nodeRow")));
        // The other tests compare English texts, such as "Self-test: 2/2 passing".
        c.h.setLanguage(QStringLiteral("en"));
    }

    void theDashboardShowsTheServiceFiguresAndStatus()
    {
        Console c;
        QVERIFY(c.ready);
        // The figures appear once the answer has arrived, so the test waits for all five before it
        // reads them.
        QTRY_COMPARE(visibleQuickItems(c.h.view->contentItem(), QStringLiteral("metricValue")).size(), 5);
        const QStringList values = texts(visibleQuickItems(c.h.view->contentItem(), QStringLiteral("metricValue")), nullptr);
        QTRY_COMPARE(values.first(), QString::number(c.h.service.world().users().size()));
        QCOMPARE(values[1], QString::number(c.h.service.world().servers().size()));
        QTRY_VERIFY(c.visible(QStringLiteral("selfTestText")));
        QCOMPARE(c.text(QStringLiteral("selfTestText")), QStringLiteral("Self-test: 2/2 passing"));
        // One pill per component, in the answer's key order (not sorted), names in capitals.
        const QList<QQuickItem*> pills = visibleQuickItems(c.h.view->contentItem(), QStringLiteral("servicePill"));
        QVERIFY(pills.size() >= 3);
        // Green is the tint of a healthy component.
        QCOMPARE(pills.first()->property("tint").value<QColor>(), QColor(0x00, 0xe6, 0x76));
    }

    void pillsFollowTheAnswerOrderAndTheHealthyWords()
    {
        Console c(QStringLiteral("raven"), false);
        QVERIFY(c.ready);
        // Three shapes of a component in one answer: an object with a status, a plain string and
        // an object without a status. They are scripted now because the console asks for them when
        // it opens.
        scriptAnswer(AuthScreenHarness::sharedService(), "GET", QStringLiteral("/api/v1/diagnostics/health"),
                     answerJson(R"({"status":"degraded","components":{"zeta":{"status":"OK"},"alpha":"sleepy",)"
                                R"("mid":{"detail":"no status"}},"build_info":{"version":"1","git_sha":"a","build_time":"t"}})"));
        // Three of the four results have passed, so the line must read 3/4. It counts the results,
        // whatever the overall "success" says.
        scriptAnswer(AuthScreenHarness::sharedService(), "GET", QStringLiteral("/api/v1/diagnostics/self-test"),
                     answerJson(R"({"success":false,"finished_at":"2026-01-01T00:00:00Z","results":[)"
                                R"({"name":"a","passed":true,"duration_ms":1},{"name":"b","passed":true,"duration_ms":1},)"
                                R"({"name":"c","passed":true,"duration_ms":1},{"name":"d","passed":false,"duration_ms":1}]})"));
        c.open();
        QTRY_VERIFY(c.visible(QStringLiteral("selfTestText")));
        QCOMPARE(c.text(QStringLiteral("selfTestText")), QStringLiteral("Self-test: 3/4 passing"));
        const QList<QQuickItem*> pills = visibleQuickItems(c.h.view->contentItem(), QStringLiteral("servicePill"));
        QList<QColor> tints;
        for (QQuickItem* p : pills)
            tints << p->property("tint").value<QColor>();
        QCOMPARE(pills.size(), 3);
        // "OK" is healthy and green; "sleepy" is no healthy word and a missing status does not
        // count as healthy either, so both are red.
        QCOMPARE(tints, (QList<QColor>{QColor(0x00, 0xe6, 0x76), QColor(0xed, 0x42, 0x45), QColor(0xed, 0x42, 0x45)}));
        // The order is checked on the model's own list. Sorted names would start with ALPHA, and
        // QJsonObject sorts its keys, so the order of the answer must be kept by other means.
        QObject* model = c.visible(QStringLiteral("serviceStatusStrip"))->property("model").value<QObject*>();
        const QVariantList list = model->property("pills").toList();
        QCOMPARE(list.first().toMap().value("name").toString(), QStringLiteral("ZETA"));
        QCOMPARE(list.last().toMap().value("name").toString(), QStringLiteral("MID"));
    }

    void anAuditEntryUnfoldsItsDetailsAsIndentedJson()
    {
        Console c;
        QVERIFY(c.ready);
        c.select(QStringLiteral("audit"));
        // The button shows that the first page is there and that more entries follow.
        QTRY_VERIFY(c.visible(QStringLiteral("auditLoadMore")));
        QQuickItem* toggle = c.visible(QStringLiteral("auditDetailsToggle"));
        QVERIFY(toggle);
        // The card sits two levels above the toggle. If the nesting in the QML changes, this line
        // must change with it.
        QQuickItem* card = toggle->parentItem()->parentItem();
        c.click(toggle);
        // Searched inside this card, since other entries can have a details box of the same name.
        QQuickItem* box = AuthScreenHarness::findItem(card, QStringLiteral("auditDetails"));
        QTRY_VERIFY(box && box->isVisible());
        const QString json = card->property("details").toString();
        // Two spaces a level: "evidence" is indented by two and "messages" inside it by four.
        QVERIFY2(json.contains(QLatin1String("\n  \"evidence\": {\n    \"messages\": 14")), qPrintable(json));
        // The rest of the log, then no more button.
        QMetaObject::invokeMethod(c.visible(QStringLiteral("auditList")), "positionViewAtEnd");
        // Scrolling takes effect later. The click goes to a point in the window, so the test waits
        // until the button has come above the lower edge at 900.
        QTRY_VERIFY(c.visible(QStringLiteral("auditLoadMore"))->mapToScene(QPointF()).y() < 900);
        c.click(c.visible(QStringLiteral("auditLoadMore")));
        // The second page completes the log, and with nothing left to load the button goes.
        QTRY_VERIFY(!c.visible(QStringLiteral("auditLoadMore")));
    }

    void anAddressIsUnblockedAfterTheConfirmation()
    {
        Console c;
        QVERIFY(c.ready);
        const qsizetype before = c.admin().rateLimits().size();
        c.select(QStringLiteral("ratelimits"));
        QTRY_VERIFY(c.visible(QStringLiteral("rateLimitTile")));
        QList<QQuickItem*> tiles = visibleQuickItems(c.h.view->contentItem(), QStringLiteral("rateLimitTile"));
        QCOMPARE(tiles.size(), before);
        QQuickItem* last = tiles.last();
        // Read now, because the tile disappears once its address is unblocked.
        const QString ip = last->property("ip").toString();
        QQuickItem* unblock = AuthScreenHarness::findItem(last, QStringLiteral("unblockButton"));
        // Cancelling sends nothing.
        c.click(unblock);
        QTRY_VERIFY(c.visible(QStringLiteral("dialogCancel")));
        // Emptied while the dialog is open, so the count below concerns the cancelling alone.
        c.h.control().clearJournal();
        c.click(c.visible(QStringLiteral("dialogCancel")));
        QTRY_VERIFY(!c.visible(QStringLiteral("dialogCancel")));
        // The address is encoded as it would be in the request. Otherwise a range with "/" would
        // never match and the count would be zero for the wrong reason.
        QCOMPARE(countRequests(c.h.service, QStringLiteral("/api/v1/admin/rate-limits/") + QString::fromLatin1(QUrl::toPercentEncoding(ip)), "DELETE"), 0);

        c.click(unblock);
        QTRY_VERIFY(c.visible(QStringLiteral("dialogConfirm")));
        c.click(c.visible(QStringLiteral("dialogConfirm")));
        // Unblocking removes each block of the address, so exactly one tile goes only if the last
        // tile's address has a single block in the seed.
        QTRY_COMPARE(visibleQuickItems(c.h.view->contentItem(), QStringLiteral("rateLimitTile")).size(), before - 1);
        QCOMPARE(c.admin().rateLimits().size(), before - 1);
        QCOMPARE(c.text(QStringLiteral("rateLimitsHeader")), QStringLiteral("%1 blocked").arg(before - 1));
    }

    void aClientErrorIsResolvedWithNotes()
    {
        Console c;
        QVERIFY(c.ready);
        c.select(QStringLiteral("clientErrors"));
        QTRY_VERIFY(c.visible(QStringLiteral("clientErrorRow")));
        QQuickItem* row = c.visible(QStringLiteral("clientErrorRow"));
        // Kept for the path check and for the list at the end, when this row is gone.
        const QString fingerprint = row->property("fingerprint").toString();
        c.click(row);
        QTRY_VERIFY(c.visible(QStringLiteral("markResolved")));
        c.click(c.visible(QStringLiteral("markResolved")));
        QTRY_VERIFY(c.visible(QStringLiteral("resolveNotes")));
        // The spaces around the notes must not be sent: the body below holds "fixed in 1044"
        // without them.
        c.visible(QStringLiteral("resolveNotes"))->setProperty("text", QStringLiteral("  fixed in 1044  "));
        c.h.control().clearJournal();
        c.click(c.visible(QStringLiteral("dialogConfirm")));
        QTRY_VERIFY(c.visible(QStringLiteral("resolvedBadge")));
        QTRY_VERIFY(c.visible(QStringLiteral("notesLine")));
        // Filtered by method and ending, so that requests which merely read the errors again do
        // not count.
        const QList<devservice::JournalEntry> sent = requestsWhere(c.h.service, [&](const devservice::JournalEntry& e) {
            return e.method == "POST" && e.path.endsWith(QLatin1String("/resolve"));
        });
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().path, QStringLiteral("/api/v1/admin/client-errors/") + fingerprint + QStringLiteral("/resolve"));
        // Compared byte by byte, so the order of the keys and the compact form matter too.
        QCOMPARE(sent.first().body, QByteArray(R"({"resolved":true,"notes":"fixed in 1044"})"));
        // Back to the list: the unresolved filter no longer lists it.
        c.click(c.visible(QStringLiteral("detailBack")));
        QTRY_VERIFY(!c.visible(QStringLiteral("clientErrorDetail")));
        for (QQuickItem* r : visibleQuickItems(c.h.view->contentItem(), QStringLiteral("clientErrorRow")))
            QVERIFY(r->property("fingerprint").toString() != fingerprint);
        // Takes the resolved group out of the shared service, so that it does not stay behind for
        // later tests.
        c.admin().errorGroups().remove(fingerprint);
    }
};

// A window is shown here, so this needs the full GUI application and not the guiless one.
QTEST_MAIN(AdminScreenTest)
#include "AdminScreenTest.moc"
