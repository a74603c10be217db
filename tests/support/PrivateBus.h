#pragma once

// A session bus of the test's own: a dbus-daemon run in the foreground as a child that the kernel
// ends with the test, its address put into DBUS_SESSION_BUS_ADDRESS. Start it before the
// application object, so that nothing reaches another session bus first.

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <csignal>
#include <sys/prctl.h>

namespace ch::test {

class PrivateBus {
public:
    PrivateBus()
    {
        endWithParent(daemon_);
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QByteArray address;
        while (!address.contains('\n') && daemon_.waitForReadyRead(10000))
            address += daemon_.readAllStandardOutput();
        if (!address.contains('\n'))
            return;
        address_ = address.trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_);
    }

    ~PrivateBus()
    {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000))
            daemon_.kill();
    }

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool started() const { return !address_.isEmpty(); }

    // Ends `process` when the test ends, also when it aborts.
    static void endWithParent(QProcess& process)
    {
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    }

private:
    QProcess daemon_;
    QByteArray address_;
};

} // namespace ch::test
