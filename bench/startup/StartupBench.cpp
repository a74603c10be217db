// Measures process start to first frame and resident memory at idle, for the client and for the
// floor window, offscreen, and prints them side by side with their ratios.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

namespace {
struct Sample {
    double firstFrameMs = -1;
    double rssMiB = -1;
};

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

Sample measure(const QString& exe, const QString& home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(exe, {});
    Sample sample;
    QByteArray output;
    while (timer.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(5);
        output += process.readAll();
        if (output.contains("[startup] first frame")) {
            sample.firstFrameMs = timer.nsecsElapsed() / 1e6;
            break;
        }
    }
    QThread::msleep(1000);
    sample.rssMiB = residentMiB(process.processId());
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    if (!process.waitForFinished(5000))
        process.kill();
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir home;
    std::vector<double> clientMs, clientRss, floorMs, floorRss;
    for (int i = 0; i < runs; ++i) {
        const Sample floor = measure(QStringLiteral(FLOOR_EXE), home.path());
        const Sample client = measure(QStringLiteral(CORVIDHALL_EXE), home.path());
        floorMs.push_back(floor.firstFrameMs);
        floorRss.push_back(floor.rssMiB);
        clientMs.push_back(client.firstFrameMs);
        clientRss.push_back(client.rssMiB);
    }
    const double cMs = median(clientMs), fMs = median(floorMs), cRss = median(clientRss), fRss = median(floorRss);
    const auto least = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("median of %d runs      client     floor    ratio (goal)\n", runs);
    std::printf("start to first frame  %7.1f ms %7.1f ms  %5.2f (<= 1.30)\n", cMs, fMs, cMs / fMs);
    std::printf("resident at idle      %7.1f MiB%7.1f MiB %5.2f (<= 1.50)\n", cRss, fRss, cRss / fRss);
    std::printf("min of %d runs\n", runs);
    std::printf("start to first frame  %7.1f ms %7.1f ms\n", least(clientMs), least(floorMs));
    std::printf("resident at idle      %7.1f MiB%7.1f MiB\n", least(clientRss), least(floorRss));
    return 0;
}
