// The speaker overlay's stored configuration and the lines between the client and the overlay
// process: the lenient configuration reader, the launch arguments, the event lines the client
// reads and the input lines the process applies.
#include "core/overlay/OverlayProcessState.h"
#include "core/overlay/OverlayProtocol.h"
#include "core/state/Clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace ch;

namespace {

GameOverlayConfig readConfig(const QByteArray& json)
{
    return GameOverlayConfig::fromJsonText(json);
}

} // namespace

// Works on both ends of the pipe without starting a process: the client's writers and event
// reader, and the splitter and state object the overlay process uses. Slots ending in _data fill a
// table, and the slot of the same name runs once per row. Written lines are compared as exact
// text, so a change in key order or number form fails here.
class OverlayProtocolTest : public QObject {
    Q_OBJECT
private slots:
    void defaultsWriteEveryKeyInOrderAsReals();
    void configReader_data();
    void configReader();
    void configRoundTrips();
    void launchArguments_data();
    void launchArguments();
    void stateLineKeepsKeyOrder();
    void videoLineLeavesOutAnUnknownSize();
    void eventLines_data();
    void eventLines();
    void lineSplitter_data();
    void lineSplitter();
    void processAppliesLines_data();
    void processAppliesLines();
    void aWrongEntryKeepsTheConfigurationAndTheOldEntries();
    void videoCueTimerAndReplacement();
};

void OverlayProtocolTest::defaultsWriteEveryKeyInOrderAsReals()
{
    // Real values keep a decimal even when whole, as in 24.0, and integers have none. The form
    // matters because the reader refuses 15.0 for an integer key.
    QCOMPARE(GameOverlayConfig{}.toJsonText(),
             QByteArray("{\"variant\":\"speakersOnly\",\"style\":\"avatarOnly\",\"recentWindowSecs\":30,\"posLeft\":24.0,\"posTop\":24.0,"
                        "\"monitor\":0,\"fontScale\":1.0,\"avatarScale\":1.0,\"stackDirection\":\"topDown\",\"maxVisible\":8,\"maxHeightPx\":0.0}"));
}

void OverlayProtocolTest::configReader_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected"); // the debug text of the record read

    // Starts from the defaults and applies the row's changes, so a row names just the fields it
    // expects to differ, and the comparison covers the rest of the record too.
    auto with = [](auto change) {
        GameOverlayConfig c;
        change(c);
        return c.toString();
    };
    QTest::newRow("not an object: defaults") << QByteArray("[1]") << GameOverlayConfig{}.toString();
    QTest::newRow("empty object: defaults") << QByteArray("{}") << GameOverlayConfig{}.toString();
    // An unknown name falls back to the default, while numbers out of range move to the nearest
    // bound: 99 to 12, 0.1 to 0.7 and 10 to 48.
    QTest::newRow("out of range and unknown") << QByteArray("{\"variant\":\"loud\",\"maxVisible\":99,\"fontScale\":0.1,\"maxHeightPx\":10}")
                                             << with([](auto& c) { c.maxVisible = 12; c.fontScale = 0.7; c.maxHeightPx = 48; });
    // A negative height is not raised to 48 as 10 is above; it gives the default, 0.
    QTest::newRow("maxHeightPx -5") << QByteArray("{\"maxHeightPx\":-5}") << GameOverlayConfig{}.toString();
    QTest::newRow("maxHeightPx 5000") << QByteArray("{\"maxHeightPx\":5000}") << with([](auto& c) { c.maxHeightPx = 2000; });
    QTest::newRow("recent 15") << QByteArray("{\"recentWindowSecs\":15}") << with([](auto& c) { c.recentWindowSecs = 15; });
    // 20 lies between the accepted 15 and the default 30, yet it is neither kept nor moved to a
    // neighbour: an unaccepted window length gives the default.
    QTest::newRow("recent 20") << QByteArray("{\"recentWindowSecs\":20}") << GameOverlayConfig{}.toString();
    // The way the number is written decides, not its value: 15 is accepted, 15.0 is not. The same
    // goes for monitor below.
    QTest::newRow("recent 15.0 is no integer") << QByteArray("{\"recentWindowSecs\":15.0}") << GameOverlayConfig{}.toString();
    QTest::newRow("monitor 2") << QByteArray("{\"monitor\":2}") << with([](auto& c) { c.monitor = 2; });
    QTest::newRow("monitor 1.0") << QByteArray("{\"monitor\":1.0}") << GameOverlayConfig{}.toString();
    QTest::newRow("monitor -1 kept") << QByteArray("{\"monitor\":-1}") << with([](auto& c) { c.monitor = -1; });
    QTest::newRow("position not clamped") << QByteArray("{\"posLeft\":-50,\"posTop\":9000.5}")
                                          << with([](auto& c) { c.posLeft = -50; c.posTop = 9000.5; });
    // Each key of the wrong type falls back by itself. Text is not converted, so "5" does not
    // become 5.
    QTest::newRow("wrong types") << QByteArray("{\"style\":3,\"posLeft\":\"1\",\"fontScale\":null,\"stackDirection\":true,\"maxVisible\":\"5\"}")
                                 << GameOverlayConfig{}.toString();
    // The other ends of two ranges: avatarScale 9 comes down to 1.8 and maxVisible 1 goes up to 3.
    // An unknown key is ignored.
    QTest::newRow("names and clamps") << QByteArray("{\"variant\":\"speakersPlusRecent\",\"style\":\"nameOnly\",\"stackDirection\":\"bottomUp\","
                                                    "\"avatarScale\":9,\"maxVisible\":1,\"unknown\":1}")
                                      << with([](auto& c) {
                                             c.variant = OverlayVariant::speakersPlusRecent;
                                             c.style = OverlayStyle::nameOnly;
                                             c.stackDirection = OverlayStackDirection::bottomUp;
                                             c.avatarScale = 1.8;
                                             c.maxVisible = 3;
                                         });
}

void OverlayProtocolTest::configReader()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(readConfig(json).toString(), expected);
}

void OverlayProtocolTest::configRoundTrips()
{
    // Each field differs from its default and lies within its range, so a key left out by the
    // writer, or changed by the reader, makes the records unequal.
    GameOverlayConfig c;
    c.variant = OverlayVariant::allWithHighlight;
    c.style = OverlayStyle::avatarAndName;
    c.recentWindowSecs = 5;
    c.posLeft = 100.5;
    c.posTop = -3;
    c.monitor = 1;
    c.fontScale = 1.3;
    c.avatarScale = 0.8;
    c.stackDirection = OverlayStackDirection::bottomUp;
    c.maxVisible = 4;
    c.maxHeightPx = 300;
    QCOMPARE(readConfig(c.toJsonText()), c);
}

void OverlayProtocolTest::launchArguments_data()
{
    // Variant and style are given as enum numbers and cast in launchArguments, so reordering
    // either enum changes what the rows mean.
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("monitor");
    QTest::addColumn<QStringList>("expected");

    auto args = [](QString pos, QString monitor, QString size) {
        return QStringList{"--overlay", "--pos=" + pos, "--monitor=" + monitor, "--size=" + size};
    };
    // With style 0 the size is 400,64 both here and for variant 1 in the last row. The rows with
    // names give a different size for each pair of variant and style.
    QTest::newRow("defaults") << 0 << 0 << 24.0 << 24.0 << 0 << args("24.0,24.0", "0", "400,64");
    QTest::newRow("speakers, avatars and names") << 0 << 1 << 100.5 << 80.0 << 2 << args("100.5,80.0", "2", "240,340");
    QTest::newRow("speakers, names") << 0 << 2 << 0.0 << -12.0 << -1 << args("0.0,-12.0", "-1", "200,300");
    // Very small reals are written with an exponent, so whatever reads --pos has to accept "1e-07"
    // as well as "3840.0".
    QTest::newRow("everyone, avatars and names") << 1 << 1 << 1e-7 << 3840.0 << 0 << args("1e-07,3840.0", "0", "260,420");
    QTest::newRow("recent, names") << 2 << 2 << 0.1 << 0.3 << 0 << args("0.1,0.3", "0", "220,360");
    QTest::newRow("everyone, avatars") << 1 << 0 << 24.0 << 24.0 << 0 << args("24.0,24.0", "0", "400,64");
}

void OverlayProtocolTest::launchArguments()
{
    QFETCH(int, variant);
    QFETCH(int, style);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(int, monitor);
    GameOverlayConfig c;
    c.variant = OverlayVariant(variant);
    c.style = OverlayStyle(style);
    c.posLeft = left;
    c.posTop = top;
    c.monitor = monitor;
    QTEST(overlayLaunchArguments(c), "expected");
}

void OverlayProtocolTest::stateLineKeepsKeyOrder()
{
    // The quotation marks in the first name check escaping, and the two entries cover both a
    // missing and a given avatar address.
    const QByteArray line = overlayStateLine(GameOverlayConfig{}, {{"u1", "Ava \"A\"", std::nullopt, OverlayEntryState::speaking},
                                                                   {"u2", "Ben", QString("https://x/a.png"), OverlayEntryState::recent}});
    QVERIFY(line.startsWith("{\"v\":1,\"type\":\"state\",\"config\":{\"variant\":\"speakersOnly\","));
    QVERIFY(line.endsWith("\"entries\":[{\"userId\":\"u1\",\"name\":\"Ava \\\"A\\\"\",\"avatarUrl\":null,\"state\":\"speaking\"},"
                          "{\"userId\":\"u2\",\"name\":\"Ben\",\"avatarUrl\":\"https://x/a.png\",\"state\":\"recent\"}]}"));
    // The two ends were compared as text, which is what fixes the key order; parsing then shows
    // that the part between them is valid JSON too. Parsing alone would not do, since QJsonObject
    // does not keep the order of keys.
    QVERIFY(QJsonDocument::fromJson(line).isObject());
    // An empty list has to be written out: the process keeps its old entries when the key is
    // missing, so leaving it out would not clear the overlay.
    QVERIFY(overlayStateLine(GameOverlayConfig{}, {}).endsWith(",\"entries\":[]}"));
}

void OverlayProtocolTest::videoLineLeavesOutAnUnknownSize()
{
    // An unknown width or height is left out altogether, unlike a missing avatar address, which is
    // written as null. The display width is a real and gets its decimal; the duration is an
    // integer.
    QCOMPARE(overlayVideoLine("u1", "/tmp/c.mp4", 7000, std::nullopt, std::nullopt, 320),
             QByteArray("{\"v\":1,\"type\":\"playVideo\",\"userId\":\"u1\",\"path\":\"/tmp/c.mp4\",\"durationMs\":7000,\"displayWidth\":320.0}"));
    QCOMPARE(overlayVideoLine("u1", "/c", 10, 1920, 1080, 440.5),
             QByteArray("{\"v\":1,\"type\":\"playVideo\",\"userId\":\"u1\",\"path\":\"/c\",\"durationMs\":10,\"width\":1920,\"height\":1080,\"displayWidth\":440.5}"));
}

void OverlayProtocolTest::eventLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("event"); // "", "ready" or "capability:<supported>:<reason>:<monitors>"
    QTest::addColumn<QString>("dropped");

    // A line without the marker gives neither an event nor a dropped message, so the caller can
    // tell ordinary output from a broken event.
    QTest::newRow("no marker: own output") << "[overlay] hello {" << "" << "";
    QTest::newRow("ready") << "@@CHOVL@@{\"v\":1,\"type\":\"ready\"}" << "ready" << "";
    // An empty part between the colons stands for no reason. The line has no "v" key and is
    // accepted all the same.
    QTest::newRow("capability") << "@@CHOVL@@{\"type\":\"capability\",\"supported\":true,\"reason\":null,\"monitor_count\":2}"
                                << "capability:1::2" << "";
    // The monitor count is brought up to at least 1: 0 here and 0.5 in the next row both give 1.
    QTest::newRow("unsupported, zero monitors") << "@@CHOVL@@{\"type\":\"capability\",\"supported\":false,\"reason\":\"wayland\",\"monitor_count\":0}"
                                                << "capability:0:wayland:1" << "";
    QTest::newRow("half a monitor") << "@@CHOVL@@{\"type\":\"capability\",\"supported\":true,\"monitor_count\":0.5}" << "capability:1::1" << "";
    QTest::newRow("array") << "@@CHOVL@@[1,2]" << "" << "[CH-OVERLAY] non-object event line dropped: [1,2]";
    // Text in place of the boolean drops the whole event; it is not read as unsupported.
    QTest::newRow("no boolean supported") << "@@CHOVL@@{\"type\":\"capability\",\"supported\":\"yes\"}" << ""
                                          << "[CH-OVERLAY] unrecognized event line dropped: {\"type\":\"capability\",\"supported\":\"yes\"}";
    QTest::newRow("unknown type") << "@@CHOVL@@{\"type\":\"hello\"}" << ""
                                  << "[CH-OVERLAY] unrecognized event line dropped: {\"type\":\"hello\"}";
    // The expected text ends in ": " because the parser's own error message follows, and its
    // wording is not fixed here.
    QTest::newRow("not json") << "@@CHOVL@@{nope" << "" << "[CH-OVERLAY] malformed event line dropped: ";
}

void OverlayProtocolTest::eventLines()
{
    QFETCH(QString, line);
    QFETCH(QString, event);
    QFETCH(QString, dropped);
    const OverlayEventLine parsed = parseOverlayEventLine(line);
    QString got;
    if (parsed.event) {
        if (std::holds_alternative<OverlayReadyEvent>(*parsed.event)) {
            got = "ready";
        } else {
            const auto& c = std::get<OverlayCapabilityEvent>(*parsed.event);
            got = QString("capability:%1:%2:%3").arg(int(c.supported)).arg(c.reason.value_or("")).arg(c.monitorCount);
        }
    }
    QCOMPARE(got, event);
    // A text ending in ": " is matched as a prefix, and something has to come after it, so an
    // empty detail fails too.
    if (dropped.endsWith(": "))
        QVERIFY2(parsed.dropped.startsWith(dropped) && parsed.dropped.size() > dropped.size(), qPrintable(parsed.dropped));
    else
        QCOMPARE(parsed.dropped, dropped);
}

void OverlayProtocolTest::lineSplitter_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("lines"); // "!" for a line dropped as malformed

    // The three ways to end a line are all accepted. "d" has no line end and comes from finish().
    QTest::newRow("three line ends") << QList<QByteArray>{"a\nb\r\nc\rd"} << QStringList{"a", "b", "c", "d"};
    // The CR ends the line at once, so the LF that opens the next chunk has to be swallowed;
    // otherwise an empty line would appear between "a" and "b".
    QTest::newRow("split inside a CRLF") << QList<QByteArray>{"a\r", "\nb\n"} << QStringList{"a", "b"};
    // The two bytes of one UTF-8 character arrive apart. Decoding each chunk by itself would spoil
    // them, so bytes are held back until the line is complete.
    QTest::newRow("split inside a character") << QList<QByteArray>{"\xc3", "\xa4\n"} << QStringList{"ä"};
    // 0xFF cannot occur in UTF-8, so the line is marked malformed; the lines around it are
    // unaffected.
    QTest::newRow("a bad byte loses only its line") << QList<QByteArray>{"ok\n\xff\xfe\nnext\n"} << QStringList{"ok", "!", "next"};
    // Empty lines are passed on here; it is applyLine that ignores blank ones.
    QTest::newRow("empty lines") << QList<QByteArray>{"\n\n"} << QStringList{"", ""};
    // Five bytes over the limit. The long line is reported once as malformed, and reading picks up
    // again after its line end.
    QTest::newRow("oversized") << QList<QByteArray>{QByteArray(kOverlayMaxLineBytes + 5, 'x'), "\nafter\n"}
                               << QStringList{"!", "after"};
}

void OverlayProtocolTest::lineSplitter()
{
    QFETCH(QList<QByteArray>, chunks);
    OverlayLineSplitter splitter;
    QStringList got;
    for (const QByteArray& chunk : chunks)
        for (const auto& line : splitter.feed(chunk))
            got << (line.malformed ? QString("!") : line.text);
    // Input may end without a line end; finish() gives that last line if there is one.
    if (auto last = splitter.finish())
        got << (last->malformed ? QString("!") : last->text);
    QTEST(got, "lines");
}

void OverlayProtocolTest::processAppliesLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QStringList>("entries"); // "userId:name:state"
    QTest::addColumn<QString>("log");         // the start of the one expected log line, or ""

    // One line with several irregular entries, none of them logged: the bare 3 is skipped,
    // "speaking":false without a state means silent, and the unknown state "odd" counts as
    // speaking.
    const QString state = "{\"v\":1,\"type\":\"state\",\"config\":{\"style\":\"nameOnly\",\"maxVisible\":4},"
                          "\"entries\":[{\"userId\":\"u1\",\"name\":\"Ava\",\"avatarUrl\":null,\"state\":\"recent\"},3,"
                          "{\"userId\":\"u2\",\"name\":\"Ben\",\"speaking\":false},{\"userId\":\"u3\",\"name\":\"Cy\",\"state\":\"odd\"}]}";
    const QStringList all{"u1:Ava:recent", "u2:Ben:silent", "u3:Cy:speaking"};
    QTest::newRow("state") << QStringList{state} << "nameOnly" << all << "";
    // A missing key leaves its part alone: the second line changes the style and the three entries
    // stay.
    QTest::newRow("only config keeps entries") << QStringList{state, "{\"type\":\"state\",\"config\":{\"style\":\"avatarAndName\"}}"}
                                               << "avatarAndName" << all << "";
    // An empty list, unlike a missing one, replaces the entries; the style from the first line
    // stays.
    QTest::newRow("only entries keeps config") << QStringList{state, "{\"type\":\"state\",\"entries\":[]}"} << "nameOnly" << QStringList{}
                                               << "";
    QTest::newRow("blank line, no log") << QStringList{"   \t"} << "avatarOnly" << QStringList{} << "";
    QTest::newRow("not json") << QStringList{"{"} << "avatarOnly" << QStringList{} << "[overlay] malformed stdin line dropped: ";
    QTest::newRow("not an object") << QStringList{"[1]"} << "avatarOnly" << QStringList{} << "[overlay] non-object stdin line dropped: [1]";
    QTest::newRow("unknown type") << QStringList{"{\"type\":\"dance\"}"} << "avatarOnly" << QStringList{}
                                  << "[overlay] unknown stdin envelope type dropped: dance";
    QTest::newRow("missing type") << QStringList{"{\"v\":1}"} << "avatarOnly" << QStringList{}
                                  << "[overlay] unknown stdin envelope type dropped: null";
    QTest::newRow("video without path") << QStringList{"{\"type\":\"playVideo\",\"userId\":\"u1\",\"path\":\"\"}"} << "avatarOnly"
                                        << QStringList{} << "[overlay] malformed playVideo envelope dropped: ";
    // The user is given, so the path is at fault: a stream address is refused with the same
    // message as the empty path above.
    QTest::newRow("video from a stream address") << QStringList{"{\"type\":\"playVideo\",\"userId\":\"u1\",\"path\":\"ytdl://x\"}"} << "avatarOnly"
                                                 << QStringList{} << "[overlay] malformed playVideo envelope dropped: ";
}

void OverlayProtocolTest::processAppliesLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, log);
    OverlayProcessState state;
    // Registered before the lines are applied, since it catches messages that come later. The case
    // also fails if the message does not come.
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^" + QRegularExpression::escape(log)));
    // Dropped lines are logged as debug messages, so any warning during the row is unexpected and
    // fails it.
    QTest::failOnWarning(QRegularExpression(".*"));
    for (const QString& line : lines)
        state.applyLine(line);
    QTEST(state.style(), "style");
    QStringList got;
    for (const OverlaySpeaker& s : state.entries())
        got << QString("%1:%2:%3").arg(s.userId, s.name,
                                       s.state == OverlayEntryState::speaking ? "speaking"
                                       : s.state == OverlayEntryState::recent ? "recent"
                                                                              : "silent");
    QTEST(got, "entries");
}

void OverlayProtocolTest::aWrongEntryKeepsTheConfigurationAndTheOldEntries()
{
    OverlayProcessState state;
    state.applyLine("{\"type\":\"state\",\"entries\":[{\"userId\":\"u1\",\"name\":\"Ava\"}]}");
    // The name 7 has the wrong type, which makes the entry list fail as a whole, unlike an item
    // that is no object, which is merely skipped.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^\\[overlay\\] malformed envelope dropped: "));
    state.applyLine("{\"type\":\"state\",\"config\":{\"style\":\"nameOnly\"},\"entries\":[{\"userId\":\"u2\",\"name\":7}]}");
    // A state line is not all or nothing: the configuration is already applied when the entries
    // fail, and the old list is replaced only by one read to its end.
    QCOMPARE(state.style(), QString("nameOnly"));
    QCOMPARE(state.entries().size(), 1);
    QCOMPARE(state.entries().first().userId, QString("u1"));
}

void OverlayProtocolTest::videoCueTimerAndReplacement()
{
    // Time moves only through advance(), so the timers can be checked to the millisecond without
    // waiting. Declared before the state, the clock outlives it.
    FakeClock clock;
    OverlayProcessState state;
    QSignalSpy cueChanges(&state, &OverlayProcessState::videoCueChanged);
    state.applyLine("{\"type\":\"playVideo\",\"userId\":\"u1\",\"path\":\"/clips/a.mp4\"}");
    QVERIFY(state.videoCue());
    // The duration used when the line gives none.
    QCOMPARE(state.videoCue()->durationMs, 7000);
    clock.advance(std::chrono::milliseconds(3000));
    // A second clip replaces the first at once; only its own timer runs.
    state.applyLine("{\"type\":\"playVideo\",\"userId\":\"u2\",\"path\":\"/clips/b.mp4\",\"durationMs\":5000,\"width\":1920,\"height\":1080}");
    QCOMPARE(state.videoCue()->userId, QString("u2"));
    // Had the first clip's timer kept running, it would fire 4000 ms from here and clear the
    // second clip too early. The next step goes to 4999 of 5000 ms to rule that out.
    QCOMPARE(clock.activeTimerCount(), 1);
    clock.advance(std::chrono::milliseconds(4999));
    QVERIFY(state.videoCue());
    // The same clip again restarts its timer.
    state.applyLine("{\"type\":\"playVideo\",\"userId\":\"u2\",\"path\":\"/clips/b.mp4\",\"durationMs\":5000,\"width\":1920,\"height\":1080}");
    // 4000 ms after the repeat, well past the old end, which was 1 ms away; the clip is still
    // there because the timer began anew. Another 1000 ms completes the full 5000.
    clock.advance(std::chrono::milliseconds(4000));
    QVERIFY(state.videoCue());
    clock.advance(std::chrono::milliseconds(1000));
    QVERIFY(!state.videoCue());
    // Repeating the same clip restarted the timer but did not signal a change.
    QCOMPARE(cueChanges.count(), 3); // a, b, none
    // A finished player clears its clip early; a stale report changes nothing.
    state.applyLine("{\"type\":\"playVideo\",\"userId\":\"u3\",\"path\":\"/clips/c.mp4\"}");
    // User and path belong to the first clip, replaced long ago. A report that comes late from its
    // player must not clear the clip now showing.
    state.videoDone("u1", "/clips/a.mp4");
    QVERIFY(state.videoCue());
    state.videoDone("u3", "/clips/c.mp4");
    QVERIFY(!state.videoCue());
    // Finishing early also stops the timer, so it cannot fire later and clear a clip that started
    // in the meantime.
    QCOMPARE(clock.activeTimerCount(), 0);
}

QTEST_GUILESS_MAIN(OverlayProtocolTest)
#include "OverlayProtocolTest.moc"
