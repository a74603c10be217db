#pragma once

// The log lines of a scope, for the tests that check what reaches the log (and that no secret
// does).

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace ch::test {

// Captures every message that starts with `prefix` (every message when it is empty) from its
// construction to its destruction. With `forwardAboveDebug`, messages other than debug ones still
// reach the handler that was installed before.
class LogCapture {
public:
    explicit LogCapture(const QString& prefix = {}, bool forwardAboveDebug = false)
        : prefix_(prefix), forward_(forwardAboveDebug)
    {
        current() = this;
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            LogCapture* capture = current();
            if (!capture)
                return;
            if (message.startsWith(capture->prefix_))
                capture->lines.append(message);
            if (capture->forward_ && capture->previous_ && type != QtDebugMsg)
                capture->previous_(type, context, message);
        });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QString all() const { return lines.join(u'\n'); }

    QStringList lines;

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    QString prefix_;
    bool forward_ = false;
    QtMessageHandler previous_ = nullptr;
};

} // namespace ch::test
