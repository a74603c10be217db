// Hand-over latency: from the start of a second copy with a link to the first copy showing that
// link with its window brought forward (the router line of the link's page), next to the bare
// process start of the executable (a start that ends in the update framework's lifecycle hook,
// before any window). Offscreen, on loopback; prints min and median of each.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

namespace {

// The vector comes in as a copy, so sorting leaves the caller's order alone. For an even count
// this picks the upper of the two middle values: with 10 rounds, index 5, the sixth smallest. An
// empty vector gives -1.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// Every copy gets this same environment, so the first and the second copy share one home and one
// runtime directory, apart from the user's own.
QProcessEnvironment environment(const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("corvidhall.*=true"));
    // Nothing answers here; the client only shows its sign-in page.
    env.insert(QStringLiteral("CORVIDHALL_GLOBAL_URL"), QStringLiteral("http://127.0.0.1:9"));
    return env;
}

// Reads in slices of up to 5 ms and appends to output, so a marker split over two reads is still
// found. It gives up at the timeout or when the process ends.
bool waitFor(QProcess& process, QByteArray& output, const QByteArray& marker, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!output.contains(marker) && timer.elapsed() < timeoutMs && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(5);
        output += process.readAll();
    }
    return output.contains(marker);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString exe = QStringLiteral(CORVIDHALL_EXE);
    // atoi yields 0 for text that is no number, and max raises that to 1, so there is at least one
    // round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    QTemporaryDir home;
    const QProcessEnvironment env = environment(home);

    std::vector<double> bare;
    for (int i = 0; i < rounds; ++i) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        // The clock starts before the process does and is read after it ends, so the figure spans
        // creation to exit.
        t.start();
        p.start(exe, {QStringLiteral("--corvidhall-installed")});
        p.waitForFinished(30000);
        bare.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    QProcess primary;
    primary.setProcessEnvironment(env);
    // readAll returns standard output only; merging lets lines written to standard error be
    // searched too.
    primary.setProcessChannelMode(QProcess::MergedChannels);
    primary.start(exe, {});
    QByteArray output;
    if (!waitFor(primary, output, "[startup] first frame", 60000)) {
        std::fprintf(stderr, "the first copy did not start:\n%s\n", output.constData());
        return 1;
    }
    std::vector<double> handover;
    std::vector<double> secondExit;
    for (int i = 0; i < rounds; ++i) {
        // The output keeps the lines of earlier rounds, so each round needs a number of its own.
        // The newline makes the match cover the whole number: Bench1 does not match Bench10.
        const QByteArray opened = "path=/invite/Bench" + QByteArray::number(i) + '\n';
        QProcess second;
        second.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        second.start(exe, {QStringLiteral("corvidhall://invite/Bench%1").arg(i)});
        QElapsedTimer wait;
        wait.start();
        while (!output.contains(opened) && wait.elapsed() < 10000) {
            primary.waitForReadyRead(1);
            output += primary.readAll();
        }
        handover.push_back(double(t.nsecsElapsed()) / 1e6);
        // The same timer runs on, so a round's exit figure includes its hand-over time and is
        // never below it.
        second.waitForFinished(10000);
        secondExit.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    ::kill(static_cast<pid_t>(primary.processId()), SIGTERM);
    primary.waitForFinished(10000);

    // min_element is dereferenced, so the vector must not be empty; the minimum of one round
    // ensures that.
    const auto row = [](const char* name, const std::vector<double>& v) {
        std::printf("%-48s min %8.1f ms   median %8.1f ms\n", name, *std::min_element(v.begin(), v.end()), median(v));
    };
    std::printf("%d rounds, offscreen, loopback\n", rounds);
    row("bare process start (lifecycle-hook start, no window)", bare);
    row("second start -> first copy opened the link", handover);
    row("second start -> second copy exited", secondExit);
    return 0;
}
