// corvidhall-devservice: the local service on loopback, with its demo world, until SIGINT or SIGTERM.
#include "devservice/DevService.h"
#include "devservice/Gateway.h"
#include "devservice/world/AccountDemo.h"
#include "devservice/world/AdminDemo.h"
#include "devservice/world/AccountData.h"
#include "devservice/WorldFile.h"
#include "devservice/world/DemoCommunities.h"
#include "devservice/world/ModerationData.h"
#include "devservice/world/RailDemo.h"
#include "devservice/world/VoiceData.h"
#include "devservice/world/WhisperSessions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QJsonObject>
#include <QRandomGenerator>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The two ends of a socket pair that carries a signal from the handler into the event loop:
// onSignal writes to [1], the notifier in quitOnSignals reads from [0]. It is global because a
// signal handler gets no context argument.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where hardly anything of Qt or the C library may be called, so it writes
// one byte and leaves the quitting to the event loop.
void onSignal(int)
{
    const char byte = 1;
    // A handler has no way to report a failed write, so the result is taken and dropped.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// Turns SIGINT and SIGTERM into a clean quit of the event loop.
bool quitOnSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    // The pair must exist before the notifier, and both before the handlers are installed below,
    // so that the first signal finds an open socket. The app owns the notifier as its parent.
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        // Disabled before the read so that it fires once: a second SIGINT during shutdown leaves
        // its byte unread and changes nothing.
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets many system calls interrupted by the signal carry on instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

// Fills the world from its file; false when there is none to restore (then the demo world is
// seeded). A file that cannot be read is set aside, not lost.
bool restoreWorld(ch::devservice::World& world, ch::devservice::WorldFile* file, bool fresh)
{
    using Loaded = ch::devservice::WorldFile::Loaded;
    // Without a file the world lives in memory for this run, and --fresh has nothing to remove.
    if (!file)
        return false;
    if (fresh) {
        file->remove();
        return false;
    }
    switch (file->load(world)) {
    case Loaded::Restored:
        std::printf("devservice: world kept in %s (--fresh starts a new one)\n", qPrintable(file->path()));
        return true;
    case Loaded::NoFile:
        return false;
    case Loaded::Unreadable:
    case Loaded::OtherVersion:
        std::printf("devservice: the world in %s was written by another version or cannot be read; it is kept as "
                    "%s.old and a new world starts\n",
                    qPrintable(file->path()), qPrintable(file->path()));
        // Moved away before the new world is saved under the same path, which would otherwise take
        // the old file's place.
        file->setAside();
        return false;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvidhall-devservice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Local service for CorvidHall: the global service and community servers on loopback, with a demo world."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port of the global service on 127.0.0.1 (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    parser.addOption(portOption);
    const QCommandLineOption persistOption(
        QStringLiteral("persist"),
        QStringLiteral("Keep the world across runs in world.sqlite in the user's data directory."));
    parser.addOption(persistOption);
    const QCommandLineOption worldFileOption(QStringLiteral("world-file"),
                                             QStringLiteral("Keep the world across runs in this SQLite file."),
                                             QStringLiteral("path"));
    parser.addOption(worldFileOption);
    const QCommandLineOption freshOption(QStringLiteral("fresh"),
                                         QStringLiteral("Start with a new demo world, removing the kept one."));
    parser.addOption(freshOption);
    // Ends the process itself on --help or an unknown option, so the code below sees options that
    // parsed.
    parser.process(app);

    bool ok = false;
    // "abc" and "-1" fail the conversion; "70000" converts but fails the range check, without
    // which the quint16 cast at start() would turn it into 4464.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "devservice: --port needs a number from 0 to 65535\n");
        return 2;
    }
    // Installed before the world is built: a signal during startup waits as a byte in the socket
    // until exec() lets the notifier run.
    if (!quitOnSignals(app)) {
        std::fprintf(stderr, "devservice: cannot install the signal handlers\n");
        return 1;
    }

    ch::devservice::DevService service;
    // Stays empty when neither option is given, and then nothing is saved. When both are given,
    // --world-file wins.
    std::optional<ch::devservice::WorldFile> file;
    if (parser.isSet(worldFileOption))
        file.emplace(parser.value(worldFileOption));
    else if (parser.isSet(persistOption))
        file.emplace(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/world.sqlite"));
    // Must run before any seeding, because load() needs an empty world.
    if (!restoreWorld(service.world(), file ? &*file : nullptr, parser.isSet(freshOption))) {
        // The general demo data comes first: by the time seedAccountDemo is called the demo
        // account must exist, since the result of the lookup is dereferenced directly.
        service.world().seedDemo();
        ch::devservice::seedCommunities(service.world());
        ch::devservice::seedRailDemo(service.world());
        ch::devservice::seedAccountDemo(service.world(), *service.world().userByEmail(QStringLiteral("demo@corvidhall.test")));
        ch::devservice::seedAdminDemo(service.world());
        ch::devservice::seedModerationDemo(service.world());
        ch::devservice::seedDemoWhisper(service.world());
    }
    // From here on the seeding applies to a restored world as well as to a new one.
    ch::devservice::seedDemoRateLimits(service.world());
    // Who is in voice lives only as long as the service: seeded on every start.
    ch::devservice::seedDemoVoice(service.world());
    if (!service.start(quint16(port))) {
        std::fprintf(stderr, "devservice: %s\n", qPrintable(service.errorString()));
        return 1;
    }

    // No mail leaves this machine: the links a mail would carry are printed instead, so that a
    // newcomer can verify a new account by opening its link.
    const QString globalUrl = service.globalUrl();
    // The handler keeps its own copy of the URL, which is read after start() because with --port 0
    // the port is not known earlier.
    service.world().part<ch::devservice::AccountData>().onMail = [globalUrl](const ch::devservice::SentMail& mail) {
        if (mail.kind == QLatin1String("verification"))
            std::printf("devservice: verification mail to %s: open %s/mail/verify-email?token=%s\n",
                        qPrintable(mail.email), qPrintable(globalUrl), qPrintable(mail.token));
        else
            std::printf("devservice: %s mail to %s: open %s/mail/reset-password?token=%s\n", qPrintable(mail.kind),
                        qPrintable(mail.email), qPrintable(globalUrl), qPrintable(mail.token));
        std::fflush(stdout);
    };
    std::printf("devservice listening on %s\n", qPrintable(service.globalUrl()));
    for (const ch::devservice::CommunityServer& server : service.world().servers())
        std::printf("community server \"%s\" (%s) listening on %s\n", qPrintable(server.name),
                    qPrintable(server.serverId), qPrintable(server.csUrl));
    // Output to a pipe or file is buffered in blocks; without the flush a script waiting for the
    // addresses would not see them yet.
    std::fflush(stdout);

    // Every community server reports its health on the global gateway, as the fleet's servers do,
    // so that the operators' console sees live status. Tests start the service without it.
    QTimer healthPulse;
    // The ping is made up: 18 plus 0 to 39, so 18 to 57 ms.
    QObject::connect(&healthPulse, &QTimer::timeout, [&service] {
        for (const ch::devservice::CommunityServer& server : service.world().servers())
            service.gateway().emitEvent(ch::devservice::GatewayTarget::global(), QStringLiteral("SERVER_STATUS_UPDATE"),
                                        QJsonObject{{QStringLiteral("server_id"), server.serverId},
                                                    {QStringLiteral("status"), QStringLiteral("online")},
                                                    {QStringLiteral("ping_ms"), 18 + int(QRandomGenerator::global()->bounded(40))}});
    });
    healthPulse.start(15000);

    // The world is written when it changed, every two seconds and on the way out.
    QTimer saver;
    if (file) {
        QObject::connect(&saver, &QTimer::timeout, [&] {
            if (!file->save(service.world()))
                std::fprintf(stderr, "devservice: cannot save the world to %s: %s\n", qPrintable(file->path()),
                             qPrintable(file->errorString()));
        });
        // A failed save is reported and tried again at the next tick; the service keeps running.
        saver.start(2000);
    }
    const int code = QCoreApplication::exec();
    // Stopped before the last save, so that whatever changed up to the end goes into the file.
    service.stop();
    if (file && !file->save(service.world())) {
        std::fprintf(stderr, "devservice: cannot save the world to %s: %s\n", qPrintable(file->path()),
                     qPrintable(file->errorString()));
        return 1;
    }
    return code;
}
