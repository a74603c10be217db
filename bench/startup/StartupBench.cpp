// Start-up against its floor, side by side in one run: from process start to the first frame of
// the first page a person can use (the sign-in page when signed out, the shell when signed in),
// and the resident memory at 2 s, for the client and for the floor (a Material window of the
// same controls as the sign-in page, loaded through the QML engine). Offscreen. Three kinds of
// start: signed out with the profile of earlier starts (which remembers that no session is
// stored), signed out with a fresh profile (a first start: nothing remembered), and signed in.
// Goals: signed out, either way, at most 1.3x the floor's time and 1.5x its memory; signed in at
// most 1.5x its time and 1.6x its memory (the floor draws six controls, the shell ~300 objects).
// Exits non-zero when one is missed. The largest resident mappings of the last start of each kind
// are printed as well.
//
// The signed-in runs need the Secret Service (run it as scripts/with-test-keyring bench_startup, so
// that a keyring of its own in a temporary folder takes the tokens)
// and start the local service; their session is stored before each signed-in run and removed
// before each signed-out one, outside the measured time.
//   build/bench/startup/bench_startup [rounds [--log]]
// CH_STARTUP_CLIENT names another client executable to measure in place of this build's (a copy
// of an earlier build, for before-and-after figures taken back to back).
#include "core/storage/ResilientSecureStorage.h"
#include "core/storage/SecureStore.h"

#include "../SideBySide.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <map>
#include <cstdio>

namespace {

struct Sample {
    double firstUsableMs = -1;
    double rssMiB = -1;
    // The resident KiB of each mapping (file name, or "[heap]", "[anon]", ...), summed by name.
    std::map<QByteArray, qint64> byMapping;
};

std::map<QByteArray, qint64> residentByMapping(qint64 pid)
{
    std::map<QByteArray, qint64> out;
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return out;
    QByteArray name;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 5 && parts[0].contains('-') && !parts[0].endsWith(':')) {
            name = parts.size() > 5 ? parts[5].mid(parts[5].lastIndexOf('/') + 1) : QByteArray("[anon]");
        } else if (parts.size() >= 2 && parts[0] == "Rss:") {
            out[name] += parts[1].toLongLong();
        }
    }
    return out;
}

// The resident memory of one start split into the C heap, other anonymous memory (thread
// stacks, the JavaScript heap, the allocator's other arenas, the renderer's buffers) and the
// pages of files (the executable and the libraries): the last part moves with the page cache's
// state, the first two do not.
struct Split {
    double heap = 0, anon = 0, file = 0;
};

Split splitOf(const Sample& s)
{
    Split out;
    for (const auto& [name, kib] : s.byMapping) {
        const double mib = double(kib) / 1024.0;
        if (name == "[heap]")
            out.heap += mib;
        else if (name.startsWith('[') || name.startsWith("anon_inode:") || name.startsWith("memfd:"))
            out.anon += mib;
        else
            out.file += mib;
    }
    return out;
}

// The largest resident mappings of one start, for finding where its memory goes.
void printMappings(const char* what, const Sample& s, int count = 14)
{
    std::vector<std::pair<qint64, QByteArray>> sorted;
    for (const auto& [name, kib] : s.byMapping)
        sorted.emplace_back(kib, name);
    std::sort(sorted.rbegin(), sorted.rend());
    std::printf("  %s: %zu mappings; the largest (MiB):", what, sorted.size());
    for (int i = 0; i < count && i < int(sorted.size()); ++i)
        std::printf("%s %s %.2f", i % 4 ? "," : "\n   ", sorted[size_t(i)].second.constData(), double(sorted[size_t(i)].first) / 1024.0);
    std::printf("\n");
}

double residentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// The offscreen platform's screen is 800 x 800 unless told otherwise: the client fits its
// 1280 x 800 window into it and remembers that size, while the floor keeps its own, so the two
// would draw (and keep a frame buffer for) windows of different sizes. A desktop-sized screen
// lets both keep their 1280 x 800.
QString offscreenPlatform(const QString& home)
{
    QFile screens(home + QStringLiteral("/offscreen-screens.json"));
    if (!screens.open(QIODevice::WriteOnly))
        return QStringLiteral("offscreen");
    screens.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                  R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    return QStringLiteral("offscreen:configfile=") + screens.fileName();
}

QProcessEnvironment environment(const QString& home, const QString& globalUrl)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), offscreenPlatform(home));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("corvidhall.app.debug=true"));
    env.insert(QStringLiteral("CORVIDHALL_GLOBAL_URL"), globalUrl);
    env.remove(QStringLiteral("CORVIDHALL_MULTI"));
    return env;
}

// One start: the time to the first usable frame, then the resident memory 2 s after the start.
Sample measure(const QString& exe, const QProcessEnvironment& env, QByteArray* log = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(exe, {});
    Sample sample;
    QByteArray output;
    while (timer.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(1);
        output += process.readAll();
        if (output.contains("[startup] first usable frame")) {
            sample.firstUsableMs = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (const qint64 left = 2000 - timer.elapsed(); left > 0)
        QThread::msleep(static_cast<unsigned long>(left));
    sample.rssMiB = residentMiB(process.processId());
    sample.byMapping = residentByMapping(process.processId());
    // A client that has ended already has no id: kill(0) would end this benchmark's own group.
    if (const qint64 pid = process.processId(); pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    if (!process.waitForFinished(5000))
        process.kill();
    output += process.readAll();
    if (log)
        *log = output;
    return sample;
}

template <class T>
T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// The local service as its own process, with its demo world.
class LocalService {
public:
    bool start(const QString& exe)
    {
        // Any free port, as the service reports it: a fixed one could be another run's service.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(exe, {QStringLiteral("--port"), QStringLiteral("0")});
        if (!process_.waitForStarted())
            return false;
        const QByteArray marker("devservice listening on ");
        QByteArray out;
        qsizetype at = -1;
        qsizetype end = -1;
        while (at < 0 || end < 0) {
            if (!process_.waitForReadyRead(10000))
                return false;
            out += process_.readAllStandardOutput();
            at = out.indexOf(marker);
            end = at < 0 ? -1 : out.indexOf('\n', at);
        }
        at += marker.size();
        url_ = QString::fromUtf8(out.mid(at, end - at)).trimmed();
        // What it prints later is dropped, so that a full pipe never stalls it.
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_,
                         [this] { process_.readAllStandardOutput(); });
        return !url_.isEmpty();
    }
    ~LocalService()
    {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
    }
    QString url() const { return url_; }

    // Signs the demo account in; the token pair, or none.
    std::optional<std::pair<QString, QString>> signIn() const
    {
        QNetworkAccessManager nam;
        QNetworkRequest request(QUrl(url() + QStringLiteral("/api/v1/auth/login")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("login"), QStringLiteral("demo@corvidhall.test")},
                                                          {QStringLiteral("password"), QStringLiteral("demo-password")}})
                                    .toJson();
        QEventLoop loop;
        QNetworkReply* reply = nam.post(request, body);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        const QString access = answer.value(QStringLiteral("access_token")).toString();
        if (access.isEmpty())
            return std::nullopt;
        return std::make_pair(access, answer.value(QStringLiteral("refresh_token")).toString());
    }

private:
    QString url_;
    QProcess process_;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 9;
    QTemporaryDir home;
    chbench::Goals goals;

    LocalService service;
    if (!service.start(QStringLiteral(DEVSERVICE_EXE))) {
        std::printf("the local service does not start\n");
        return 1;
    }
    // "--log": every log line of the client with its time since the process started, and the last
    // start of each kind printed, to see what a first frame waits for.
    const bool log = argc > 2 && QByteArray(argv[2]) == "--log";
    const auto environmentAt = [&](const QString& at) {
        QProcessEnvironment env = environment(at, service.url());
        if (log) {
            env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("corvidhall.*=true"));
            env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{time process} %{category}: %{message}"));
        }
        return env;
    };
    const QProcessEnvironment env = environmentAt(home.path());
    // The client's profile is the data folder below this run's home.
    const QString profile = ch::KeychainSecureStore::profileService(home.path() + QStringLiteral("/data/CorvidHall"));
    const auto keychain = std::make_shared<ch::KeychainSecureStore>(profile);
    const bool keychainUp = await(ch::KeychainSecureStore::probe(profile));
    const auto tokens = keychainUp ? service.signIn() : std::nullopt;
    if (!keychainUp)
        std::printf("no Secret Service on this session bus: the signed-in runs cannot be made\n");
    // The session is stored and removed through the client's token store on its preference file,
    // so that the hint kept there says what a real sign-in or sign-out would have left.
    const auto tokenStore = [&] {
        auto preferences = std::make_shared<ch::PreferenceStore>(home.path() + QStringLiteral("/data/CorvidHall/preferences.ini"));
        return std::make_pair(ch::ResilientSecureStorage(keychain, preferences), preferences);
    };
    const auto signOut = [&] {
        if (!keychainUp)
            return;
        auto [store, preferences] = tokenStore();
        await(store.remove(ch::ResilientSecureStorage::accessTokenKey));
        await(store.remove(ch::ResilientSecureStorage::refreshTokenKey));
        preferences->sync();
    };
    // A fresh session for every signed-in start: the client renews its tokens as it runs, and the
    // service then refuses the pair an earlier start was given, which would make that start a
    // signed-out one.
    const auto signInStored = [&] {
        const auto fresh = service.signIn();
        if (!fresh)
            return false;
        auto [store, preferences] = tokenStore();
        await(store.write(ch::ResilientSecureStorage::accessTokenKey, fresh->first));
        await(store.write(ch::ResilientSecureStorage::refreshTokenKey, fresh->second));
        preferences->sync();
        return true;
    };

    const QString client = qEnvironmentVariableIsSet("CH_STARTUP_CLIENT") ? qEnvironmentVariable("CH_STARTUP_CLIENT")
                                                                           : QStringLiteral(CORVIDHALL_EXE);
    std::vector<double> floorMs, floorRss, outMs, outRss, freshMs, freshRss, inMs, inRss;
    std::vector<Split> floorSplit, outSplit, freshSplit, inSplit;
    QByteArray lastOut, lastFresh, lastIn;
    Sample lastOutSample, lastFreshSample, lastInSample;
    const auto keep = [](const Sample& s, std::vector<double>& ms, std::vector<double>& rss, std::vector<Split>& split) {
        ms.push_back(s.firstUsableMs);
        rss.push_back(s.rssMiB);
        split.push_back(splitOf(s));
    };
    const std::string loadBefore = chbench::loadAverages();
    for (int round = -1; round < rounds; ++round) { // round -1 warms the caches and is not kept
        const Sample floor = measure(QStringLiteral(FLOOR_EXE), env);
        signOut();
        const Sample out = measure(client, env, &lastOut);
        lastOutSample = out;
        // A profile of its own for each first start, outside the measured time.
        QTemporaryDir freshHome;
        const Sample fresh = measure(client, environmentAt(freshHome.path()), &lastFresh);
        lastFreshSample = fresh;
        if (round >= 0) {
            keep(floor, floorMs, floorRss, floorSplit);
            keep(out, outMs, outRss, outSplit);
            keep(fresh, freshMs, freshRss, freshSplit);
        }
        if (tokens && signInStored()) {
            Sample in = measure(client, env, &lastIn);
            // A start that ended on the sign-in page was not a signed-in one.
            if (lastIn.contains("[startup] first usable frame: /login"))
                in.firstUsableMs = -1;
            lastInSample = in;
            if (round >= 0)
                keep(in, inMs, inRss, inSplit);
        }
    }
    signOut();
    std::printf("start-up, %d rounds, load %s -> %s\n", rounds, loadBefore.c_str(), chbench::loadAverages().c_str());
    const auto row = [](const char* name, const std::vector<double>& ms, const std::vector<double>& rss,
                        const std::vector<Split>& split) {
        std::printf("  %-26s first usable frame min %7.1f median %7.1f ms   resident at 2 s min %6.1f median %6.1f MiB\n", name,
                    chbench::minOf(ms), chbench::medianOf(ms), chbench::minOf(rss), chbench::medianOf(rss));
        std::vector<double> heap, anon, file;
        for (const Split& s : split) {
            heap.push_back(s.heap);
            anon.push_back(s.anon);
            file.push_back(s.file);
        }
        std::printf("  %-26s of which heap min %5.1f median %5.1f, other anonymous %5.1f / %5.1f, files %5.1f / %5.1f MiB\n", "",
                    chbench::minOf(heap), chbench::medianOf(heap), chbench::minOf(anon), chbench::medianOf(anon),
                    chbench::minOf(file), chbench::medianOf(file));
    };
    row("floor", floorMs, floorRss, floorSplit);
    row("client, signed out", outMs, outRss, outSplit);
    row("client, signed out, first", freshMs, freshRss, freshSplit);
    if (tokens)
        row("client, signed in", inMs, inRss, inSplit);
    if (log)
        std::printf("the last signed-out start:\n%s\nthe last first start:\n%s\nthe last signed-in start:\n%s\n", lastOut.constData(),
                    lastFresh.constData(), lastIn.constData());
    printMappings("signed out", lastOutSample);
    printMappings("signed out, first start", lastFreshSample);
    if (tokens)
        printMappings("signed in", lastInSample);
    const auto check = [&](const char* what, const std::vector<double>& ms, const std::vector<double>& rss, const QByteArray& log,
                           double timeLimit, double memoryLimit) {
        if (chbench::minOf(ms) < 0) {
            std::printf("  %s: a start did not reach its page; the last run said:\n%s\n", what, log.constData());
            goals.atMost(std::string(what) + ": time / floor", 1e9, timeLimit);
            return;
        }
        goals.atMost(std::string(what) + ": time / floor", chbench::medianOf(ms) / chbench::medianOf(floorMs), timeLimit);
        goals.atMost(std::string(what) + ": memory / floor", chbench::medianOf(rss) / chbench::medianOf(floorRss), memoryLimit);
    };
    check("signed out", outMs, outRss, lastOut, 1.3, 1.5);
    check("signed out, fresh profile", freshMs, freshRss, lastFresh, 1.3, 1.5);
    if (tokens)
        check("signed in", inMs, inRss, lastIn, 1.5, 1.6);
    else
        goals.atMost("signed in: measured", 0, -1);
    return goals.exitCode();
}
