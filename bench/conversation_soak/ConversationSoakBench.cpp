// The long soak: by default 1,000 messages with eight gateway restarts and eight non-resumable
// invalidations of the reader's sessions. Exits 1 when the reader's conversation or cache lost,
// doubled or reordered any message of the channel's history.
#include "features/conversation/ConversationSoak.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ch::test::SoakOptions options{1000, 8, 8};
    const QStringList args = app.arguments();
    if (args.size() > 1)
        options.messages = args[1].toInt();
    if (args.size() > 2)
        options.restarts = args[2].toInt();
    if (args.size() > 3)
        options.invalidations = args[3].toInt();
    ch::test::DevServiceFixture fixture;
    const QString serverId = fixture.world().servers().front().serverId;
    const ch::test::SoakFigures figures = ch::test::runConversationSoak(fixture, serverId, options);
    std::printf("conversation soak: %s\n", qPrintable(ch::test::describe(figures)));
    const bool complete = figures.sent == options.messages && figures.clean();
    std::printf("goal: every message once and in order in state and cache: %s\n", complete ? "met" : "MISSED");
    return complete ? 0 : 1;
}
