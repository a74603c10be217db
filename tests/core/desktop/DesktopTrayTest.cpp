// The tray as a desktop's tray host sees it, on a session bus of the test's own: a fake
// StatusNotifierWatcher takes the item's registration, and the test plays the host that reads the
// item and its menu and sends the clicks. The shell runs on a real (offscreen) window.
#include "core/desktop/DesktopShell.h"
#include "core/locale/LanguageController.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"
#include "platform/tray/TrayDBusTypes.h"
#include "support/LogCapture.h"
#include "support/PrivateBus.h"
#include "ShellFixture.h"

#include <QCloseEvent>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace ch;
using namespace ch::test;

namespace {

// The tray and the test must agree on these bus names to the letter, since neither side has
// another way to find the other.
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");

// What a desktop's watcher does for the item: it takes registrations and says a host is there.
class FakeWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registered)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    // service is the name the item gave as its argument, and sender is the connection the call
    // really came from. Keeping both lets a test check that the one belongs to the other.
    struct Registration {
        QString service;
        QString sender;
    };
    // In order of arrival. Stopping the watcher doesn't clear the list, so item() still knows the
    // name afterwards and a second registration would show in the count.
    QList<Registration> registrations;
    // Read through the IsStatusNotifierHostRegistered property. Changing it sends nothing over the
    // bus; a test that lets a host appear later must also emit StatusNotifierHostRegistered.
    bool host = true;

    QStringList registered() const
    {
        QStringList out;
        for (const Registration& r : registrations)
            out << r.service;
        return out;
    }
    bool hostRegistered() const { return host; }
    int protocolVersion() const { return 0; }

    // The object is exported before the name is claimed, because the tray may call as soon as it
    // sees the name appear and must find the object there. Returns false if either step fails.
    bool start()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                      | QDBusConnection::ExportAllProperties)
               && bus.registerService(kWatcherService);
    }
    // Undoes start() in reverse: the name goes first, so nobody is led to an object that is
    // already gone. cleanup() calls this even when a test didn't start the watcher or has stopped
    // it already; the bus calls then merely report failure.
    void stop()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(kWatcherService);
        bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    }

public slots:
    // An exported slot's name is its D-Bus method name, hence the capital letter. message() comes
    // from QDBusContext and is valid just while a bus call is being handled, so the sender has to
    // be noted here.
    void RegisterStatusNotifierItem(const QString& service)
    {
        registrations << Registration{service, message().service()};
        emit StatusNotifierItemRegistered(service);
    }

signals:
    // Exported by ExportAllSignals, so an emit in the test goes out on the bus as a signal of the
    // watcher.
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();
};

// Counts a bus signal.
class SignalCounter : public QObject {
    Q_OBJECT
public:
    int count = 0;
public slots:
    // Takes no arguments, so it can be connected to a bus signal whatever that signal carries.
    void hit() { ++count; }
};

// A call from the host's side, waited for while the event loop runs (the item answers on it).
QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // The item answers on this same thread, so a blocking call would wait for a reply that can't
    // be produced. asyncCall returns at once, and qWait below lets the item work.
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(message, 5000);
    QElapsedTimer waited;
    waited.start();
    // The bus gives up after 5000 ms and then delivers an error reply. The 6000 ms bound lies
    // above that, so a silent item normally ends in an error message, and the bound just keeps the
    // loop from running on.
    while (!pending.isFinished() && waited.elapsed() < 6000)
        QTest::qWait(5);
    return pending.reply();
}

// Reads one property through the standard Get call. An error reply gives a default T, such as an
// empty string, which then fails the caller's comparison.
template <class T>
T itemProperty(const QString& service, const QString& path, const QString& interface, const QString& name)
{
    const QDBusMessage reply = call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return T{};
    // Get wraps its result in a D-Bus variant, so the value has to be unpacked once more.
    // Structures such as the tooltip arrive as a QDBusArgument still to be demarshalled by
    // qdbus_cast, for which their types must be registered; plain strings convert directly.
    const QVariant value = reply.arguments().value(0).value<QDBusVariant>().variant();
    return value.canConvert<QDBusArgument>() ? qdbus_cast<T>(value) : value.value<T>();
}

QVariantList clickArguments(int id)
{
    // The types matter as much as the values, since D-Bus matches a method by its signature: the
    // event data must travel as a variant, hence QDBusVariant, and the timestamp as an unsigned
    // number, hence 0u.
    return {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QString())), 0u};
}

} // namespace

// The watcher object is made for each test, but the test puts it on the bus, and so decides
// whether shell or watcher comes first. The helpers read the item over the bus afresh on each
// call, so they see what a host would see at that moment.
class DesktopTrayTest : public QObject, ShellFixture {
    Q_OBJECT

    std::unique_ptr<FakeWatcher> watcher;

    // The item's bus name as the watcher was told it.
    QString item() const { return watcher->registrations.value(0).service; }

    MenuLayoutItem layout() const
    {
        // Asks for the tree below entry 0, the root; depth -1 means without limit, and the empty
        // list means no selection of properties. The reply holds a revision number first and the
        // root second. An error gives id -1, which can't be mistaken for the root's 0.
        const QDBusMessage reply = call(item(), QStringLiteral("/MenuBar"), kMenuInterface, QStringLiteral("GetLayout"),
                                        {0, -1, QStringList()});
        return reply.type() == QDBusMessage::ReplyMessage ? qdbus_cast<MenuLayoutItem>(reply.arguments().value(1))
                                                          : MenuLayoutItem{-1, {}, {}};
    }

    // Searches the top level by visible label, so it depends on the current language and costs a
    // bus call. -1 means that no entry has the label.
    int idOf(const QString& label) const
    {
        for (const MenuLayoutItem& child : layout().children) {
            if (child.properties.value(QStringLiteral("label")).toString() == label)
                return child.id;
        }
        return -1;
    }

    // Leaves the watcher alone: the tray object must exist after init even if nobody on the bus
    // can show it.
    void startShell()
    {
        shell->init(container.get(), window.get());
        QVERIFY(shell->tray());
    }

    void startShellRegistered()
    {
        // The watcher goes first so that the shell finds it during init. Registration still takes
        // bus traffic, hence the retry, and must happen exactly once.
        QVERIFY(watcher->start());
        startShell();
        QTRY_VERIFY(shell->tray()->isAvailable());
        QCOMPARE(watcher->registrations.size(), 1);
    }

private slots:
    void initTestCase()
    {
        // The address is checked first, so with none set the session bus isn't opened at all. A
        // skip in initTestCase skips the test functions too.
        if (qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty() || !QDBusConnection::sessionBus().isConnected())
            QSKIP("no private session bus (dbus-daemon missing)");
        // Needed before a reply with a menu layout, tooltip or pixmaps can be read by qdbus_cast.
        registerTrayDBusTypes();
    }

    void init()
    {
        setUp();
        watcher = std::make_unique<FakeWatcher>();
    }

    void cleanup()
    {
        // The watcher leaves the bus first, then the shell is taken down, and the watcher object
        // is deleted last, when nothing is left that could call it.
        watcher->stop();
        tearDown();
        watcher.reset();
    }

    void theItemRegistersWithItsIconTooltipAndMenu()
    {
        startShellRegistered();
        // Registered from the item's own connection, under a name that connection owns.
        const FakeWatcher::Registration registration = watcher->registrations.first();
        QVERIFY(registration.service.startsWith(QLatin1String("org.kde.StatusNotifierItem-")));
        // Asks the bus itself who owns the registered name; the answer must be the connection that
        // the watcher saw calling.
        const QDBusMessage owner = call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"),
                                        {registration.service});
        QCOMPARE(owner.arguments().value(0).toString(), registration.sender);

        const QString path = QStringLiteral("/StatusNotifierItem");
        QCOMPARE(itemProperty<QString>(item(), path, kItemInterface, QStringLiteral("Title")), QStringLiteral("CorvidHall"));
        QCOMPARE(itemProperty<QString>(item(), path, kItemInterface, QStringLiteral("Status")), QStringLiteral("Active"));
        QCOMPARE(itemProperty<QString>(item(), path, kItemInterface, QStringLiteral("Category")), QStringLiteral("ApplicationStatus"));
        QCOMPARE(itemProperty<TrayToolTip>(item(), path, kItemInterface, QStringLiteral("ToolTip")).title, QStringLiteral("CorvidHall"));
        QCOMPARE(itemProperty<QDBusObjectPath>(item(), path, kItemInterface, QStringLiteral("Menu")).path(), QStringLiteral("/MenuBar"));

        // Every size of the icon file, as ARGB in network byte order.
        const TrayPixmaps pixmaps = itemProperty<TrayPixmaps>(item(), path, kItemInterface, QStringLiteral("IconPixmap"));
        // Reads the shell's own icon file as the reference. read() yields the first image in it,
        // so the check of pixmaps[0] also requires the tray to keep the file's order.
        QImageReader reader(DesktopShell::trayIconPath());
        QCOMPARE(pixmaps.size(), reader.imageCount());
        const QImage first = reader.read().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(QSize(pixmaps[0].width, pixmaps[0].height), first.size());
        // Four bytes for a pixel and no padding at the end of a row.
        QCOMPARE(pixmaps[0].pixels.size(), first.width() * first.height() * 4);
        const QPoint centre(first.width() / 2, first.height() / 2);
        const QRgb pixel = first.pixel(centre);
        // The offset of a pixel is (y * width + x) * 4. With a 16x16 image the centre is (8, 8),
        // which gives (8 * 16 + 8) * 4 = 544.
        const QByteArray bytes = pixmaps[0].pixels.mid((centre.y() * first.width() + centre.x()) * 4, 4);
        // Built channel by channel, so the expected order is alpha, red, green, blue on any
        // machine. Image memory copied as it is would have the bytes reversed on a little-endian
        // one.
        const char argb[] = {char(qAlpha(pixel)), char(qRed(pixel)), char(qGreen(pixel)), char(qBlue(pixel))};
        QCOMPARE(bytes, QByteArray(argb, 4));
    }

    void theMenuComesOverTheBusWithTodaysEntries()
    {
        startShellRegistered();
        const MenuLayoutItem root = layout();
        QCOMPARE(root.id, 0);
        QCOMPARE(root.properties.value(QStringLiteral("children-display")).toString(), QStringLiteral("submenu"));
        QCOMPARE(root.children.size(), 3);
        QCOMPARE(root.children[0].properties.value(QStringLiteral("label")).toString(), QStringLiteral("Open"));
        QCOMPARE(root.children[0].properties.value(QStringLiteral("enabled")).toBool(), true);
        QCOMPARE(root.children[1].properties.value(QStringLiteral("type")).toString(), QStringLiteral("separator"));
        QCOMPARE(root.children[2].properties.value(QStringLiteral("label")).toString(), QStringLiteral("Quit"));

        // A host that asks for single properties gets the same.
        const QDBusMessage label = call(item(), QStringLiteral("/MenuBar"), kMenuInterface, QStringLiteral("GetProperty"),
                                        {root.children[2].id, QStringLiteral("label")});
        QCOMPARE(label.arguments().value(0).value<QDBusVariant>().variant().toString(), QStringLiteral("Quit"));
        // An id that isn't in the menu must be answered with an error, not quietly accepted.
        const QDBusMessage unknown = call(item(), QStringLiteral("/MenuBar"), kMenuInterface, QStringLiteral("Event"),
                                          clickArguments(999));
        QCOMPARE(unknown.type(), QDBusMessage::ErrorMessage);
    }

    // The menu's labels are made in C++: a switch of language at run time makes them again.
    void theMenuFollowsALanguageSwitch()
    {
        startShellRegistered();
        // The controller isn't handed to the shell, so the shell has to notice the switch by
        // itself.
        LanguageController language;
        language.setChosenLocale(QStringLiteral("de"));
        // The first reads may still bring the old label, so this one is repeated. The test counts
        // on the labels changing together, which is why the other is read once.
        QTRY_COMPARE(layout().children.value(0).properties.value(QStringLiteral("label")).toString(), QStringLiteral("Öffnen"));
        QCOMPARE(layout().children.value(2).properties.value(QStringLiteral("label")).toString(), QStringLiteral("Beenden"));
        // Besides testing the way back, this leaves the language in English, by whose labels later
        // tests look up their entries.
        language.setChosenLocale(QStringLiteral("en"));
        QTRY_COMPARE(layout().children.value(0).properties.value(QStringLiteral("label")).toString(), QStringLiteral("Open"));
        QCOMPARE(layout().children.value(2).properties.value(QStringLiteral("label")).toString(), QStringLiteral("Quit"));
    }

    void theOverlayEntryFollowsItsCapabilityOverTheBus()
    {
        bool enabled = false;
        bool overlayShown = false;
        std::function<void()> capabilityChanged;
        // Set before init here, while DesktopShellTest sets it afterwards; both orders have to
        // work. The fourth function receives the shell's callback, which the test keeps so that it
        // can announce a change itself. The empty connection means there is nothing to disconnect.
        shell->setOverlayToggle({[] { return true; }, [&] { return enabled; }, [&] { overlayShown = !overlayShown; },
                                 [&](std::function<void()> f) {
                                     capabilityChanged = std::move(f);
                                     return QMetaObject::Connection();
                                 }});
        startShellRegistered();
        QCOMPARE(layout().children.size(), 5);
        const int toggle = idOf(QStringLiteral("Toggle speaker overlay"));
        // Rules out both -1, for not found, and 0, the id of the root.
        QVERIFY(toggle > 0);
        QCOMPARE(layout().children[2].properties.value(QStringLiteral("enabled")).toBool(), false);
        // A disabled entry does nothing when clicked.
        call(item(), QStringLiteral("/MenuBar"), kMenuInterface, QStringLiteral("Event"), clickArguments(toggle));
        // The click should have no effect, so there is nothing to wait for. The pause gives a
        // queued toggle the chance to show itself before the check.
        QTest::qWait(20);
        QVERIFY(!overlayShown);

        // The host hears of the change and reads the new state; the entry keeps its id.
        SignalCounter layoutUpdates;
        // Subscribed before the change, since a signal sent earlier would be missed and the count
        // would stay at 0.
        QVERIFY(QDBusConnection::sessionBus().connect(item(), QStringLiteral("/MenuBar"), kMenuInterface,
                                                      QStringLiteral("LayoutUpdated"), &layoutUpdates, SLOT(hit())));
        enabled = true;
        QVERIFY(capabilityChanged);
        // Changing the variable tells nobody; this call is what makes the shell look again and
        // send LayoutUpdated, once.
        capabilityChanged();
        QTRY_COMPARE(layoutUpdates.count, 1);
        QCOMPARE(layout().children[2].properties.value(QStringLiteral("enabled")).toBool(), true);
        QCOMPARE(idOf(QStringLiteral("Toggle speaker overlay")), toggle);
        // Uses the id read before the change, as a host with the menu still open would.
        call(item(), QStringLiteral("/MenuBar"), kMenuInterface, QStringLiteral("Event"), clickArguments(toggle));
        QTRY_VERIFY(overlayShown);
    }

    void showingTheWindowFromTheTray_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("a click on the icon (Activate)") << false;
        QTest::newRow("the entry \"Open\"") << true;
    }

    void showingTheWindowFromTheTray()
    {
        QFETCH(bool, fromMenu);
        window->show();
        startShellRegistered();
        // Set before the close, so that the last check can tell whether the window came back with
        // these bounds.
        window->setGeometry(50, 60, 400, 300);
        QCloseEvent close;
        QCoreApplication::sendEvent(window.get(), &close);
        // With a host to show the icon, closing hides the window; without one it would be
        // minimised and still count as visible.
        QVERIFY(!window->isVisible());

        // The menu's way needs the id of "Open" from a fresh layout, while Activate takes the
        // click's screen position, here 0, 0.
        const QDBusMessage reply = fromMenu
            ? call(item(), QStringLiteral("/MenuBar"), kMenuInterface, QStringLiteral("Event"), clickArguments(idOf(QStringLiteral("Open"))))
            : call(item(), QStringLiteral("/StatusNotifierItem"), kItemInterface, QStringLiteral("Activate"), {0, 0});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // The reply may come before the window has been shown and given focus, so both are
        // retried. The geometry can then be compared once.
        QTRY_VERIFY(window->isVisible());
        QTRY_COMPARE(QGuiApplication::focusWindow(), window.get());
        QCOMPARE(window->geometry(), QRect(50, 60, 400, 300));
    }

    void beendenSavesHidesAndEndsTheEventLoopWithZero()
    {
        window->show();
        startShellRegistered();
        window->setGeometry(70, 80, 420, 320);
        // Looked up beforehand, because the look-up runs the event loop in nested waits, while the
        // click below is to be handled in loop.
        const int exitId = idOf(QStringLiteral("Quit"));
        QVERIFY(exitId > 0);
        QEventLoop loop;
        // A fallback: if "Quit" doesn't end the loop within 5 s, exec returns 7 and the comparison
        // with 0 fails instead of the test hanging.
        QTimer::singleShot(5000, &loop, [&] { loop.exit(7); });
        // Sent without waiting for the reply, unlike call(), whose own nested loop would handle
        // the click and could be ended in place of the loop below. The item gets to the message
        // once exec runs.
        QDBusConnection::sessionBus().asyncCall([&] {
            QDBusMessage m = QDBusMessage::createMethodCall(item(), QStringLiteral("/MenuBar"), kMenuInterface, QStringLiteral("Event"));
            m.setArguments(clickArguments(exitId));
            return m;
        }());
        QCOMPARE(loop.exec(), 0);
        QVERIFY(!window->isVisible());
        // No pause for the debounce: quitting has to write the bounds itself, since nothing would
        // run afterwards to do it.
        QCOMPARE(stored().value_or(QString()),
                 QStringLiteral(R"({"x":70.0,"y":80.0,"w":420.0,"h":320.0})"));
    }

    void withoutAWatcherTheTrayIsUnavailableUntilOneAppears()
    {
        // Started before the shell, so that a line logged during init is caught.
        LogCapture log(QStringLiteral("[desktopShell]"));
        startShell();
        QTRY_VERIFY(log.all().contains(QLatin1String("[desktopShell] no tray host: no StatusNotifierWatcher")));
        QVERIFY(!shell->tray()->isAvailable());

        // A watcher that comes later gets the registration.
        QVERIFY(watcher->start());
        // The shell isn't started again; it must notice the watcher's name appearing on the bus
        // and register on its own.
        QTRY_VERIFY(shell->tray()->isAvailable());
        QCOMPARE(watcher->registrations.size(), 1);
        QCOMPARE(layout().children.size(), 3);

        // And one that leaves takes the tray with it.
        watcher->stop();
        QTRY_VERIFY(!shell->tray()->isAvailable());
    }

    // Hidden, the window could only come back through the tray icon: while no host shows one,
    // closing minimises it instead.
    void closingFollowsWhetherATrayHostShowsTheIcon()
    {
        window->show();
        startShell();
        // Gives the tray time to become available by mistake, so that the check after it means
        // something.
        QTest::qWait(50);
        QVERIFY(!shell->tray()->isAvailable());
        window->setGeometry(40, 50, 380, 280);
        // Sends a close and returns whether the window accepted it. It must be refused whether the
        // window is hidden or minimised, as an accepted close would let Qt close the window.
        const auto close = [this] {
            QCloseEvent event;
            QCoreApplication::sendEvent(window.get(), &event);
            return event.isAccepted();
        };
        QVERIFY(!close());
        QVERIFY(window->isVisible());
        QVERIFY(window->windowStates() & Qt::WindowMinimized);
        QCOMPARE(stored().value_or(QString()), QStringLiteral(R"({"x":40.0,"y":50.0,"w":380.0,"h":280.0})"));

        // A host appears: the icon brings the minimised window back, and closing hides it now.
        QVERIFY(watcher->start());
        // From here on the same close leads to hiding, though the shell and the window are the
        // same: the choice is made at each close from the tray's current state.
        QTRY_VERIFY(shell->tray()->isAvailable());
        QCOMPARE(call(item(), QStringLiteral("/StatusNotifierItem"), kItemInterface, QStringLiteral("Activate"), {0, 0}).type(),
                 QDBusMessage::ReplyMessage);
        QTRY_VERIFY(!(window->windowStates() & Qt::WindowMinimized));
        QVERIFY(!close());
        QVERIFY(!window->isVisible());

        // The host leaves: the window shown again is minimised on close, not hidden.
        shell->restore();
        // The watcher goes after the window has been brought back; the tray must have seen it
        // leave before the next close, hence the retried check.
        watcher->stop();
        QTRY_VERIFY(!shell->tray()->isAvailable());
        QVERIFY(!close());
        QVERIFY(window->isVisible());
        QVERIFY(window->windowStates() & Qt::WindowMinimized);
    }

    void aWatcherWithoutHostWaitsForTheHost()
    {
        // Set before start, so that the shell's first look at the watcher already finds no host.
        watcher->host = false;
        QVERIFY(watcher->start());
        startShell();
        // The item registers even without a host. Registration alone must not make the tray
        // available, because no one is there to draw the icon.
        QTRY_COMPARE(watcher->registrations.size(), 1);
        QTest::qWait(50);
        QVERIFY(!shell->tray()->isAvailable());
        // The property is changed before the signal goes out, so a shell that answers the signal
        // by reading it again finds true.
        watcher->host = true;
        emit watcher->StatusNotifierHostRegistered();
        QTRY_VERIFY(shell->tray()->isAvailable());
    }
};

// Written by hand instead of using a QTest main macro, because the private bus must stand before
// the application exists. As locals are destroyed in reverse order, the bus also outlives the
// application and the test object.
int main(int argc, char* argv[])
{
    // Before the application object: nothing may reach the desktop's session bus first.
    PrivateBus bus;
    QGuiApplication app(argc, argv);
    // The tests expect this same name as the item's title and tooltip.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("CorvidHall"));
    DesktopTrayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DesktopTrayTest.moc"
