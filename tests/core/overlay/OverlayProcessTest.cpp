// The real overlay process: what it answers, that it ends with its input, the client's restart
// policy around it, and its window under a real X server.
#include "core/overlay/ProcessGameOverlay.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <csignal>
#include <sys/types.h>

using namespace ch;

namespace {

// The program started as the overlay. The build has to define the macro as a string literal.
const QString kExe = QStringLiteral(CORVIDHALL_EXE);

// Polls a condition while running the event loop, which the coroutines, process signals and host
// events in these cases need to make progress. The condition is tested before the clock, so one
// that already holds passes at once. The short sleep keeps the loop from spinning when no events
// are waiting.
bool waitUntil(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(5);
    }
    return true;
}

bool processGone(qint64 pid)
{
    // Signal 0 delivers nothing and just checks that the process exists. A child that has ended
    // but has not been waited for still counts as existing, so true means it was also reaped.
    return ::kill(pid_t(pid), 0) != 0;
}

// Lines of a child's standard output.
QStringList readLines(QProcess& p, QByteArray& buffer)
{
    // Output arrives in arbitrary pieces, so the caller keeps the buffer between calls. With
    // "ab\ncd" this returns "ab" and leaves "cd" until its line end comes.
    buffer += p.readAllStandardOutput();
    QStringList lines;
    qsizetype nl;
    while ((nl = buffer.indexOf('\n')) >= 0) {
        lines << QString::fromUtf8(buffer.left(nl));
        buffer.remove(0, nl + 1);
    }
    return lines;
}

// A private X server together with the test's own connection to it. Both are released in the
// destructor, so a check that fails and returns early leaves no server behind.
struct XServer {
    QProcess server;
    QString name;
    ::Display* x = nullptr;
    ~XServer()
    {
        // The connection is closed while the server still runs: Xlib ends the whole program when
        // it finds its server gone.
        if (x)
            XCloseDisplay(x);
        server.kill();
        server.waitForFinished(3000);
    }
    bool start()
    {
        server.setProgram(QStringLiteral("Xvfb"));
        // With -displayfd the server picks a free display number and writes it to descriptor 1,
        // its standard output, once it is ready. A line "5" becomes the name ":5".
        server.setArguments({"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        server.start();
        if (!server.waitForStarted(5000) || !waitUntil([&] { return server.canReadLine(); }, 10000))
            return false;
        name = ":" + QString::fromLatin1(server.readLine()).trimmed();
        x = XOpenDisplay(name.toLatin1().constData());
        return x != nullptr;
    }
    // Looks at the direct children of the root window. That is enough because no window manager
    // runs on this server to put the window inside a frame. Returns 0 when no title matches, so
    // callers can poll.
    Window find(const char* title)
    {
        Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
        unsigned int n = 0;
        Window found = 0;
        if (XQueryTree(x, root, &root, &parent, &children, &n)) {
            for (unsigned int i = 0; i < n && !found; ++i) {
                char* name = nullptr;
                if (XFetchName(x, children[i], &name) && name) {
                    if (qstrcmp(name, title) == 0)
                        found = children[i];
                    XFree(name);
                }
            }
            XFree(children);
        }
        return found;
    }
    // The property holds a list of atoms, one per state. Xlib hands out 32-bit items as an array
    // of longs, whatever the size of a long, which is why the data is read as Atom values.
    bool hasState(Window w, const char* state)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom prop = XInternAtom(x, "_NET_WM_STATE", False), wanted = XInternAtom(x, state, False);
        bool has = false;
        // Reads up to 64 atoms. A window without the property still gives Success but no data,
        // hence the second test.
        if (XGetWindowProperty(x, w, prop, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) == Success && data) {
            for (unsigned long i = 0; i < count; ++i)
                has = has || reinterpret_cast<Atom*>(data)[i] == wanted;
            XFree(data);
        }
        return has;
    }
};

} // namespace

class OverlayProcessTest : public QObject {
    Q_OBJECT
private slots:
    void answersReadyThenCapabilityAndEndsWithItsInput();
    void hostStartsOneChildAndRestartsItOnce();
    void switchingOffDuringAStartLeavesNoChild();
    void windowUnderX11IsPlacedClickThroughAndSized();
};

void OverlayProcessTest::answersReadyThenCapabilityAndEndsWithItsInput()
{
    QProcess child;
    child.start(kExe, {"--overlay", "--pos=24.0,24.0", "--monitor=0", "--size=400,64"});
    QVERIFY(child.waitForStarted(5000));
    QByteArray buffer;
    QStringList events;
    QVERIFY(waitUntil([&] {
        // Lines without the marker are the process's own output and do not count as events.
        for (const QString& l : readLines(child, buffer))
            if (l.startsWith("@@CHOVL@@"))
                events << l;
        return events.size() >= 2;
    }));
    QCOMPARE(events[0], QString("@@CHOVL@@{\"v\":1,\"type\":\"ready\"}"));
    QCOMPARE(events[1], QString("@@CHOVL@@{\"v\":1,\"type\":\"capability\",\"supported\":true,\"reason\":null,\"monitor_count\":1}"));
    // Bad lines are dropped; the process goes on and ends, with code 0, when its input does.
    child.write("not json\n\xff\xfe\n{\"type\":\"state\",\"entries\":[{\"userId\":\"u1\",\"name\":\"Ava\"}]}\n");
    // Closing the channel gives the process the end of its input, which is what makes it quit.
    child.closeWriteChannel();
    QVERIFY(child.waitForFinished(5000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(child.readAllStandardError().contains("[overlay] malformed stdin line dropped"));
}

void OverlayProcessTest::hostStartsOneChildAndRestartsItOnce()
{
    ProcessGameOverlay host(kExe);
    int ready = 0;
    // Adds 1 for a ready event and 0 for any other, so the count tells how many children came up.
    Subscription events = host.events().listen([&](const OverlayEvent& e) { ready += std::holds_alternative<OverlayReadyEvent>(e); });

    QCoro::waitFor(host.setEnabled(true));
    const qint64 first = host.processId();
    QVERIFY(first > 0);
    QCoro::waitFor(host.setEnabled(true)); // already running: no second child
    QCOMPARE(host.processId(), first);
    QVERIFY(waitUntil([&] { return ready == 1; }));

    // Killed from outside: started again once, with the respawn line.
    QTest::ignoreMessage(QtDebugMsg, "[CH-OVERLAY] overlay process exited unexpectedly — respawning (1 retry allowed per session)");
    ::kill(pid_t(first), SIGKILL);
    // Until the exit is noticed the host may still report the old id, and between two children it
    // may report none; both have to be ruled out.
    QVERIFY(waitUntil([&] { return host.processId() > 0 && host.processId() != first; }));
    const qint64 second = host.processId();
    QVERIFY(waitUntil([&] { return ready == 2; }));

    // Killed again: given up; switching on starts nothing until it is switched off first.
    QTest::ignoreMessage(QtDebugMsg,
                         "[CH-OVERLAY] overlay process exited unexpectedly again — giving up for this session (toggle the overlay off/on to retry)");
    ::kill(pid_t(second), SIGKILL);
    QVERIFY(waitUntil([&] { return host.givenUp(); }));
    QTest::ignoreMessage(QtDebugMsg,
                         "[CH-OVERLAY] overlay session-disabled after repeated crashes; not spawning (toggle the overlay off/on to retry)");
    QCoro::waitFor(host.setEnabled(true));
    QVERIFY(!host.running());

    // Switching off clears the given-up state, so the next switch on starts a child again.
    QCoro::waitFor(host.setEnabled(false));
    QCoro::waitFor(host.setEnabled(true));
    const qint64 third = host.processId();
    QVERIFY(third > 0);
    host.update({{"u1", "Ava", std::nullopt, OverlayEntryState::speaking}});
    QCoro::waitFor(host.setEnabled(false));
    QVERIFY(!host.running());
    // running() gives the host's view; this asks the system whether the process itself has gone.
    QVERIFY2(waitUntil([&] { return processGone(third); }), "the stopped child must not linger");
}

void OverlayProcessTest::switchingOffDuringAStartLeavesNoChild()
{
    ProcessGameOverlay host(kExe);
    // The coroutine runs up to its first suspension and is kept, so that the switch off below
    // comes in the middle of the start.
    auto starting = host.setEnabled(true); // not awaited: still starting
    host.update({}); // dropped: nothing runs yet
    QCoro::waitFor(host.setEnabled(false));
    // The first call is awaited last, so the checks also cover its late end: finishing the start
    // must not bring the child back.
    QCoro::waitFor(std::move(starting));
    QVERIFY(!host.running());
    QCOMPARE(host.processId(), 0);
}

void OverlayProcessTest::windowUnderX11IsPlacedClickThroughAndSized()
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        QSKIP("Xvfb is not installed");
    // Declared before the child, so it is destroyed after it and the overlay does not lose its
    // display first.
    XServer display;
    QVERIFY(display.start());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Forces the X11 platform plugin in the child, whatever the session running the tests would
    // choose.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display.name);
    child.setProcessEnvironment(env);
    child.start(kExe, {"--overlay", "--pos=24.0,24.0", "--monitor=0", "--size=400,64"});
    QVERIFY(child.waitForStarted(5000));
    QByteArray buffer;
    bool ready = false;
    QVERIFY(waitUntil([&] {
        // readLines uses up what it returns, so the flag has to remember a ready line seen in an
        // earlier round.
        ready = ready || readLines(child, buffer).contains("@@CHOVL@@{\"v\":1,\"type\":\"ready\"}");
        return ready;
    }));
    Window w = 0;
    QVERIFY(waitUntil([&] { return (w = display.find("CorvidHall Overlay")) != 0; }));

    auto geometry = [&] {
        // The attributes give the size, but their position is relative to the parent; translating
        // the point 0,0 gives the place on the screen.
        XWindowAttributes a{};
        XGetWindowAttributes(display.x, w, &a);
        int x = 0, y = 0;
        Window child_ = 0;
        XTranslateCoordinates(display.x, w, DefaultRootWindow(display.x), 0, 0, &x, &y, &child_);
        return QRect(x, y, a.width, a.height);
    };
    // Before any entry: the launch size at the default place.
    QVERIFY(waitUntil([&] { return geometry() == QRect(24, 24, 400, 64); }));

    // Click-through: the input region is empty; kept above other windows.
    int count = -1, ordering = 0;
    QVERIFY(waitUntil([&] {
        // A window with no input shape of its own reports one rectangle covering it all; a count
        // of 0 means pointer input passes through. The count starts at -1, so an untouched value
        // cannot pass for an empty region.
        XRectangle* rects = XShapeGetRectangles(display.x, w, ShapeInput, &count, &ordering);
        if (rects)
            XFree(rects);
        return count == 0;
    }));
    QVERIFY(display.hasState(w, "_NET_WM_STATE_ABOVE"));

    // Entries size the window to what it draws (plus its margin); a new place moves it.
    child.write("{\"v\":1,\"type\":\"state\",\"config\":{\"style\":\"nameOnly\",\"posLeft\":100.4,\"posTop\":50.5},"
                "\"entries\":[{\"userId\":\"u1\",\"name\":\"Ava\",\"avatarUrl\":null,\"state\":\"speaking\"},"
                "{\"userId\":\"u2\",\"name\":\"Benedikt\",\"avatarUrl\":null,\"state\":\"silent\"}]}\n");
    // The place is rounded to whole pixels: 100.4 gives 100 and 50.5 gives 51. Move and resize can
    // take effect at different moments, so both are awaited together.
    QVERIFY(waitUntil([&] {
        const QRect g = geometry();
        return g.topLeft() == QPoint(100, 51) && g.size() != QSize(400, 64);
    }));
    const QRect withTwo = geometry();
    // Two short name chips: nothing else (no clip box) widens the window.
    QVERIFY(withTwo.width() > 28 + 16 && withTwo.width() < 200 && withTwo.height() > 28 + 2 * 16);
    // A third entry makes the column taller; an empty list keeps the last size.
    child.write("{\"type\":\"state\",\"entries\":[{\"userId\":\"u1\",\"name\":\"Ava\"},{\"userId\":\"u2\",\"name\":\"Benedikt\"},"
                "{\"userId\":\"u3\",\"name\":\"Cy\"}]}\n");
    QVERIFY(waitUntil([&] { return geometry().height() > withTwo.height(); }));
    const QRect withThree = geometry();
    child.write("{\"type\":\"state\",\"entries\":[]}\n");
    // Nothing is expected to change, so there is no condition to poll; the time lets a wrong
    // resize show itself.
    QTest::qWait(300);
    QCOMPARE(geometry(), withThree);

    // The end of input closes the process here as well, with a window open.
    child.closeWriteChannel();
    QVERIFY(child.waitForFinished(5000));
    QCOMPARE(child.exitCode(), 0);
}

QTEST_GUILESS_MAIN(OverlayProcessTest)
#include "OverlayProcessTest.moc"
