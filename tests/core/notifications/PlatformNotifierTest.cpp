// Operating-system notifications over the session bus, against a notification service of the
// test's own (registered as org.freedesktop.Notifications on a second bus connection): what the
// client asks it to show and withdraw, taps and actions routed back as payloads, and action
// signals from anybody but that service ignored.
#include "core/notifications/PlatformNotifier.h"
#include "platform/notifications/LocalNotifications.h"
#include "support/LogCapture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// The same string serves as the bus name claimed in initTestCase and as the interface name of the
// signal built in invoke.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

struct NotifyCall {
    uint replaces;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
};

// Stands at the far end of the bus: it records what Notify and CloseNotification receive and sends
// action signals on request. The class info gives the interface its exported slots answer under;
// without it, calls addressed to that interface would not reach them.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit FakeNotificationService(QDBusConnection bus) : m_bus(bus) {}
    QList<NotifyCall> notified;
    QList<uint> closed;

    // Sends the signal over a connection the caller picks. Path, interface and member are the same
    // whichever connection it is, so only the sender's bus name tells a real action from a forged
    // one.
    void invoke(uint id, const QString& action, QDBusConnection from)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
        signal << id << action;
        from.send(signal);
    }

public slots:
    uint Notify(const QString&, uint replaces, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int)
    {
        notified.append({replaces, summary, body, actions, hints});
        // A replacement keeps its id; a new notification gets the number of records so far plus
        // 100. The first call therefore returns 101, the second, replacing 101, returns 101 again,
        // and the third returns 103. The fixed ids in the cases below rest on this.
        return replaces ? replaces : uint(notified.size() + 100);
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

private:
    QDBusConnection m_bus;
};

} // namespace

// The cases run in the order they are declared and share one fake, whose records add up across
// them: they wait for 1 and 2, then 3, then 4 notifications. A case that shows something in
// between shifts the counts and ids that later ones expect.
class PlatformNotifierTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeNotificationService> fake;
    // Payloads handed to the tap handler. Cases that check it after showTapAndReplace clear it
    // first, because the handler stays installed for the whole run.
    QStringList taps;

private slots:
    void initTestCase()
    {
        // A skip here skips every case, since none can work without a bus.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (the test script runs the suite inside one)");
        // A named connection has a unique bus name of its own, so calls and signals travel over
        // the bus between two parties even though both live in this process. The name also lets
        // later cases fetch the same connection again.
        QDBusConnection server = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-service"));
        fake = std::make_unique<FakeNotificationService>(server);
        // The object is in place before the name is claimed, so a call that arrives as soon as the
        // name has an owner finds it.
        QVERIFY(server.registerObject(kPath, fake.get(), QDBusConnection::ExportAllSlots));
        // The claim fails where a desktop's own service already holds the name; the client's calls
        // would then go there and the fake would record nothing.
        QVERIFY2(server.registerService(kService), "another notification service owns the name");
        setNotificationTapHandler([this](const QString& payload) { taps.append(payload); });
    }

    void cleanupTestCase()
    {
        // No fake exists when initTestCase skipped, and then there is no name to give back.
        if (fake) {
            QDBusConnection server(QStringLiteral("fake-service"));
            server.unregisterService(kService);
        }
    }

    void showTapAndReplace()
    {
        auto notifier = createPlatformNotifier();
        notifier->show({QStringLiteral("Kra"), QStringLiteral("hello"), QStringLiteral("dm:d1"), QStringLiteral("messages_v2")});
        // The fake's slots run in this thread, so the call is delivered only while qWaitFor
        // processes events; a blocking sleep would hold it up.
        QVERIFY(QTest::qWaitFor([&] { return fake->notified.size() == 1; }, 5000));
        const NotifyCall first = fake->notified.constFirst();
        QCOMPARE(first.summary, QStringLiteral("Kra"));
        QCOMPARE(first.body, QStringLiteral("hello"));
        QCOMPARE(first.replaces, 0u);
        // Actions come as pairs of key and label. Here the one key is "default", with an empty
        // label.
        QCOMPARE(first.actions, QStringList({"default", ""}));
        QTest::qWait(50);  // the reply reaches the client

        // Another message of the same conversation replaces the notification.
        notifier->show({QStringLiteral("Kra"), QStringLiteral("again"), QStringLiteral("dm:d1"), QStringLiteral("messages_v2")});
        QVERIFY(QTest::qWaitFor([&] { return fake->notified.size() == 2; }, 5000));
        // The client can send 101 only if it has received the first reply and kept that id for
        // "dm:d1", which is why the wait above comes before the second show.
        QCOMPARE(fake->notified.at(1).replaces, 101u);
        QTest::qWait(50);

        fake->invoke(101, QStringLiteral("default"), QDBusConnection(QStringLiteral("fake-service")));
        QVERIFY(QTest::qWaitFor([&] { return taps.size() == 1; }, 5000));
        // The tap yields the string given to show, not the numeric id the signal carried.
        QCOMPARE(taps, QStringList({"dm:d1"}));
    }

    void callActionsAndWithdrawal()
    {
        taps.clear();
        auto notifier = createPlatformNotifier();
        notifier->showCall({QStringLiteral("d9"), QStringLiteral("Incoming call"), QStringLiteral("Kra is calling…"),
                            QStringLiteral("Accept"), QStringLiteral("Decline")});
        // Two records are left from showTapAndReplace, so the call is the third.
        QVERIFY(QTest::qWaitFor([&] { return fake->notified.size() == 3; }, 5000));
        const NotifyCall call = fake->notified.last();
        QCOMPARE(call.actions, QStringList({"default", "", "accept", "Accept", "decline", "Decline"}));
        QCOMPARE(call.hints.value(QStringLiteral("category")).toString(), QStringLiteral("call.incoming"));
        QTest::qWait(50);
        // Third record, not a replacement: 3 + 100.
        const uint id = 103;
        fake->invoke(id, QStringLiteral("accept"), QDBusConnection(QStringLiteral("fake-service")));
        fake->invoke(id, QStringLiteral("decline"), QDBusConnection(QStringLiteral("fake-service")));
        QVERIFY(QTest::qWaitFor([&] { return taps.size() == 2; }, 5000));
        // The action decides the prefix and the call's id follows it. The second action still gets
        // through, so the first one does not make the client forget the notification.
        QCOMPARE(taps, QStringList({"incall:d9", "declinecall:d9"}));

        notifier->cancelCall(QStringLiteral("d9"));
        // Compares the whole list: 103 is closed once, and nothing was closed before it.
        QVERIFY(QTest::qWaitFor([&] { return fake->closed == QList<uint>{id}; }, 5000));
    }

    // Any program on the bus can send a signal that looks like the service's; answering a call
    // from it would open the microphone.
    void actionsFromAnyoneElseAreIgnored()
    {
        taps.clear();
        auto notifier = createPlatformNotifier();
        notifier->showCall({QStringLiteral("d5"), QStringLiteral("Incoming call"), QString(), QStringLiteral("Accept"),
                            QStringLiteral("Decline")});
        QVERIFY(QTest::qWaitFor([&] { return fake->notified.size() == 4; }, 5000));
        QTest::qWait(50);
        QDBusConnection intruder = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("intruder"));
        // Id and action are both valid for the call just shown (4 + 100), so the sender is the one
        // thing wrong with this signal.
        fake->invoke(104, QStringLiteral("accept"), intruder);
        // An id the client never showed, from the service itself.
        fake->invoke(999, QStringLiteral("accept"), QDBusConnection(QStringLiteral("fake-service")));
        // An absence gives no event to wait for, so a fixed time lets both signals arrive before
        // the check.
        QTest::qWait(300);
        QVERIFY(taps.isEmpty());
        QDBusConnection::disconnectFromBus(QStringLiteral("intruder"));
    }

    void failuresAreOnlyLogged()
    {
        LogCapture capture(QStringLiteral("[PlatformNotifier] "));
        auto notifier = createPlatformNotifier();
        // Nothing was shown under this id, so there is nothing to close; the client reports that
        // as a failure in the log and the caller gets no error.
        notifier->cancelCall(QStringLiteral("never-shown"));
        QVERIFY(QTest::qWaitFor([&] { return capture.lines.size() == 1; }, 5000));
        QVERIFY(capture.lines.constFirst().startsWith(QStringLiteral("[PlatformNotifier] cancelCall failed: ")));

        // Gives up the name while connection and object stay, which takes the service away from
        // the client until the name is claimed again below.
        QDBusConnection(QStringLiteral("fake-service")).unregisterService(kService);
        notifier->show({QStringLiteral("t"), QString(), std::nullopt, QStringLiteral("messages_v1")});
        QVERIFY(QTest::qWaitFor([&] { return capture.lines.size() == 2; }, 5000));
        QVERIFY(capture.lines.at(1).startsWith(QStringLiteral("[PlatformNotifier] show failed: ")));
        // Puts the fake back in the state the other cases and cleanupTestCase count on.
        QVERIFY(QDBusConnection(QStringLiteral("fake-service")).registerService(kService));
    }

    void notificationIds()
    {
        const int a = notificationIdFor(QStringLiteral("dm:d1"));
        QCOMPARE(notificationIdFor(QStringLiteral("dm:d1")), a);
        QVERIFY(a >= 0);
        QVERIFY(notificationIdFor(QStringLiteral("dm:d2")) != a);
        // Without a tag each request takes the next number, so two untagged notifications do not
        // share an id, while one tag gives the same id each time.
        const int first = notificationIdFor(std::nullopt);
        QCOMPARE(notificationIdFor(std::nullopt), first + 1);
        QCOMPARE(currentMessageChannelId(3), QStringLiteral("messages_v3"));
    }
};

QTEST_GUILESS_MAIN(PlatformNotifierTest)
#include "PlatformNotifierTest.moc"
