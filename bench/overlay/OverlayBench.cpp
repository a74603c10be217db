// The speaker overlay's process, measured against a floor: cold start to the "ready" line (goal
// under 500 ms), resident memory at idle against a bare transparent QML window in its own
// process (goal at most 1.3x), a state line to the next repaint (goal under one frame, 16.7 ms),
// and 50 state lines a second for 60 s with flat memory (growth under 5 %). Offscreen. Exits
// non-zero when a goal is missed.
//   build/bench/overlay/bench_overlay [rounds] [soak seconds]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kClient = QStringLiteral(CORVIDHALL_EXE);
const QString kFloor = QStringLiteral(FLOOR_EXE);

double rssMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

bool waitFor(QProcess& p, const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        p.waitForReadyRead(5);
    }
    return true;
}

struct Child {
    QProcess p;
    QByteArray out;
    QByteArray err;
    explicit Child(const QString& exe, bool traceFrames = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (traceFrames)
            env.insert(QStringLiteral("CORVIDHALL_OVERLAY_TRACE_FRAMES"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setProgram(exe);
        p.setArguments({QStringLiteral("--overlay"), QStringLiteral("--pos=24.0,24.0"), QStringLiteral("--monitor=0"),
                        QStringLiteral("--size=400,64")});
    }
    ~Child()
    {
        p.closeWriteChannel();
        if (!p.waitForFinished(3000))
            p.kill(), p.waitForFinished(3000);
    }
    void pump()
    {
        out += p.readAllStandardOutput();
        err += p.readAllStandardError();
    }
    // Milliseconds from the start to the ready line; -1 when it never came.
    double startToReady()
    {
        QElapsedTimer t;
        t.start();
        p.start();
        if (!waitFor(p, [&] { pump(); return out.contains("\"type\":\"ready\""); }, 10000))
            return -1;
        return double(t.nsecsElapsed()) / 1e6;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

QByteArray stateLine(int n)
{
    // Silent entries: no ring animation, so a frame follows only a change.
    QByteArray entries;
    for (int i = 0; i < 3 + n % 4; ++i)
        entries += (i ? "," : "") + QByteArray("{\"userId\":\"u") + QByteArray::number(i) + "\",\"name\":\"Speaker " +
                   QByteArray::number(i) + "\",\"avatarUrl\":null,\"state\":\"silent\"}";
    return "{\"v\":1,\"type\":\"state\",\"config\":{\"style\":\"avatarAndName\"},\"entries\":[" + entries + "]}\n";
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int soakSeconds = argc > 2 ? std::max(5, atoi(argv[2])) : 60;
    bool ok = true;

    // 1. Cold start to ready, and 2. idle memory, both side by side with the floor.
    std::vector<double> client, floor, clientRss, floorRss;
    for (int i = 0; i < rounds; ++i) {
        for (bool isFloor : {false, true}) {
            Child c(isFloor ? kFloor : kClient);
            const double ms = c.startToReady();
            QThread::msleep(2000);
            (isFloor ? floor : client).push_back(ms);
            (isFloor ? floorRss : clientRss).push_back(rssMiB(c.p.processId()));
        }
    }
    const double startMs = median(client), memRatio = median(clientRss) / median(floorRss);
    std::printf("cold start to ready: overlay %.0f ms, floor %.0f ms (goal < 500 ms)\n", startMs, median(floor));
    std::printf("idle memory: overlay %.1f MiB, floor %.1f MiB, ratio %.2f (goal <= 1.30)\n", median(clientRss), median(floorRss), memRatio);
    ok = ok && startMs > 0 && startMs < 500 && memRatio <= 1.3;

    // 3. A state line to the next repaint.
    {
        Child c(kClient, true);
        if (c.startToReady() < 0)
            return 2;
        QThread::msleep(300);
        c.pump();
        std::vector<double> latencies;
        for (int i = 0; i < 40; ++i) {
            c.err.clear();
            QElapsedTimer t;
            t.start();
            c.p.write(stateLine(i));
            if (waitFor(c.p, [&] { c.pump(); return c.err.contains("[overlay] frame"); }, 2000))
                latencies.push_back(double(t.nsecsElapsed()) / 1e6);
            QThread::msleep(50);
            c.pump();
        }
        const double ms = median(latencies);
        std::printf("state line to repaint: median %.1f ms over %zu lines (goal < 16.7 ms)\n", ms, latencies.size());
        ok = ok && ms > 0 && ms < 16.7;
    }

    // 4. 50 lines a second with flat memory.
    {
        Child c(kClient);
        if (c.startToReady() < 0)
            return 2;
        QElapsedTimer t;
        t.start();
        double early = -1;
        int sent = 0;
        while (t.elapsed() < soakSeconds * 1000) {
            c.p.write(stateLine(sent++));
            c.p.waitForBytesWritten(100);
            c.pump();
            if (early < 0 && t.elapsed() > 5000)
                early = rssMiB(c.p.processId());
            QThread::msleep(20);
        }
        const double late = rssMiB(c.p.processId());
        const double growth = early > 0 ? (late - early) / early : 1;
        std::printf("%d lines in %d s: memory %.1f MiB after 5 s, %.1f MiB at the end (growth %.1f %%, goal < 5 %%)\n", sent,
                    soakSeconds, early, late, growth * 100);
        ok = ok && growth < 0.05;
    }
    std::printf(ok ? "all goals met\n" : "a goal was missed\n");
    return ok ? 0 : 1;
}
