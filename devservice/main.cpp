// corvidhall-devservice: the local service on loopback, with its demo world, until SIGINT or SIGTERM.
#include "devservice/DevService.h"
#include "devservice/world/AccountDemo.h"
#include "devservice/world/AccountData.h"
#include "devservice/world/DemoCommunities.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// Turns SIGINT and SIGTERM into a clean quit of the event loop.
bool quitOnSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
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
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "devservice: --port needs a number from 0 to 65535\n");
        return 2;
    }
    if (!quitOnSignals(app)) {
        std::fprintf(stderr, "devservice: cannot install the signal handlers\n");
        return 1;
    }

    ch::devservice::DevService service;
    service.world().seedDemo();
    ch::devservice::seedCommunities(service.world());
    ch::devservice::seedAccountDemo(service.world(), *service.world().userByEmail(QStringLiteral("demo@corvidhall.test")));
    if (!service.start(quint16(port))) {
        std::fprintf(stderr, "devservice: %s\n", qPrintable(service.errorString()));
        return 1;
    }

    // No mail leaves this machine: the links a mail would carry are printed instead, so that a
    // newcomer can verify a new account by opening its link.
    const QString globalUrl = service.globalUrl();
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
    std::fflush(stdout);

    const int code = QCoreApplication::exec();
    service.stop();
    return code;
}
