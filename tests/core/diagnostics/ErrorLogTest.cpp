#include "core/diagnostics/ClientErrorReport.h"
#include "core/diagnostics/ErrorLog.h"
#include "core/diagnostics/Logging.h"
#include "core/diagnostics/Platform.h"
#include "core/diagnostics/Scrub.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>

using namespace ch;

namespace {

// "[YYYY-MM-DDTHH:MM:SS.mmm(uuu)] "
const QString kStamp = QStringLiteral(R"(\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?\] )");
const QString kDumpTime = QStringLiteral(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?)");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int dumpCount(const QByteArray& content, const QString& label = {})
{
    const QString marker = label.isEmpty() ? QStringLiteral("\n===== ") : QStringLiteral("\n===== %1 dump @ ").arg(label);
    return int(QString::fromUtf8(content).count(marker));
}

// The child process of uncaughtExceptionInARealProcess: throws out of main.
int runUncaughtChild(int argc, char** argv)
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    QCoreApplication app(argc, argv);
    initErrorLog(QString::fromLocal8Bit(argv[2]));
    qDebug("[child] about to fail");
    throw std::runtime_error("boom in child");
}

// The child process of loggingWhileTheHandlerIsInstalled: a second thread logs without pause
// while the main thread installs the replacement. Answers 0 when the lines logged after the
// install all reached the ring (a thread sanitizer build also fails it on a data race).
int runLoggingRaceChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::atomic_bool installed{false};
    std::atomic_int afterInstall{0};
    std::thread logger([&] {
        for (int i = 0; i < 20000 && afterInstall < 200; ++i) {
            const bool after = installed.load();
            qDebug("[race] %s %d", after ? "after" : "before", i);
            if (after)
                ++afterInstall;
        }
    });
    initErrorLog(QString::fromLocal8Bit(argv[2]));
    installed = true;
    logger.join();
    const int recorded = int(ErrorLog::entries().filter(QStringLiteral("] [race] after ")).size());
    return afterInstall > 0 && recorded == afterInstall ? 0 : 1;
}

// The child process of aQuietTerminalStillRecordsEveryLine: one line of each level.
int runQuietTerminalChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initErrorLog(QString::fromLocal8Bit(argv[2]));
    qDebug("[quiet] a debug line");
    qInfo("[quiet] an info line");
    qWarning("[quiet] a warning line");
    return ErrorLog::entries().filter(QStringLiteral("] [quiet] ")).size() == 3 ? 0 : 1;
}

} // namespace

class ErrorLogTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<ReportedError> m_reports;
    QString logPath() const { return m_dir.filePath(QStringLiteral("corvidhall.log")); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(logPath());
        m_reports.clear();
        ErrorLog::reset();
        setClientErrorHandler([this](const ReportedError& report) { m_reports << report; });
    }
    void cleanup()
    {
        setClientErrorHandler({});
        ErrorLog::reset();
    }

    void logTimeFormat_data()
    {
        QTest::addColumn<int>("micros");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole milliseconds") << 0 << QStringLiteral("2025-03-01T13:05:09.123");
        QTest::newRow("microseconds") << 456 << QStringLiteral("2025-03-01T13:05:09.123456");
        QTest::newRow("leading zeros kept") << 5 << QStringLiteral("2025-03-01T13:05:09.123005");
    }
    void logTimeFormat()
    {
        QFETCH(int, micros);
        QFETCH(QString, expected);
        const qint64 ms = QDateTime(QDate(2025, 3, 1), QTime(13, 5, 9, 123)).toMSecsSinceEpoch();
        const std::chrono::system_clock::time_point time{std::chrono::milliseconds(ms) + std::chrono::microseconds(micros)};
        QCOMPARE(formatLogTime(time), expected);
    }

    void sessionHeaderIsTheFirstEntry()
    {
        initErrorLog(m_dir.path());
        QCOMPARE(ErrorLog::logFilePath(), logPath());
        const QStringList entries = ErrorLog::entries();
        QCOMPARE(entries.size(), 1);
        const QRegularExpression header(u'^' + kStamp + QStringLiteral("=== session ") + kDumpTime
                                        + QStringLiteral(R"( \(%1\) — log: %2 ===$)")
                                              .arg(platformName(), QRegularExpression::escape(logPath())));
        QVERIFY2(header.match(entries.first()).hasMatch(), qPrintable(entries.first()));
#ifdef Q_OS_LINUX
        QCOMPARE(platformName(), QStringLiteral("linux"));
#endif
        QVERIFY(!QFile::exists(logPath()));  // nothing written in normal operation
    }

    void ringKeepsTheLast800Lines()
    {
        initErrorLog(m_dir.path());
        for (int i = 0; i < 1000; ++i)
            qDebug("line %d", i);
        const QStringList entries = ErrorLog::entries();
        QCOMPARE(entries.size(), 800);
        const QRegularExpression line(u'^' + kStamp + QStringLiteral(R"(line (\d+)$)"));
        for (int i = 0; i < entries.size(); ++i) {
            const auto match = line.match(entries.at(i));
            QVERIFY2(match.hasMatch(), qPrintable(entries.at(i)));
            QCOMPARE(match.captured(2).toInt(), 200 + i);
        }
    }

    void multiLineTextIsOneEntry()
    {
        initErrorLog(m_dir.path());
        qDebug().noquote() << "first\nsecond\nthird";
        const QStringList entries = ErrorLog::entries();
        QCOMPARE(entries.size(), 2);
        QVERIFY(QRegularExpression(u'^' + kStamp + QStringLiteral("first\nsecond\nthird$")).match(entries.last()).hasMatch());

        QVERIFY(ErrorLog::flushToDisk(QStringLiteral("Test"), QStringLiteral("x")));
        const QStringList lines = QString::fromUtf8(readAll(logPath())).split(u'\n');
        const qsizetype second = lines.indexOf(QStringLiteral("second"));
        QVERIFY(second > 0);
        QVERIFY(QRegularExpression(u'^' + kStamp + QStringLiteral("first$")).match(lines.at(second - 1)).hasMatch());
        QCOMPARE(lines.at(second + 1), QStringLiteral("third"));
    }

    void trimAtStart_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("sizeAfterStart");
        QTest::newRow("small") << qint64(100) << qint64(100);
        QTest::newRow("exactly 2 MiB is kept") << qint64(2097152) << qint64(2097152);
        QTest::newRow("one byte more is emptied") << qint64(2097153) << qint64(0);
    }
    void trimAtStart()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, sizeAfterStart);
        {
            QFile file(logPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(size));
        }
        initErrorLog(m_dir.path());
        QCOMPARE(QFileInfo(logPath()).size(), sizeAfterStart);
        QCOMPARE(ErrorLog::logFilePath(), logPath());
    }

    void uncaughtErrorAppendsOneDump()
    {
        initErrorLog(m_dir.path());
        qDebug("[TEST] before the failure");
        ErrorLog::handleUncaughtError(std::make_exception_ptr(std::runtime_error("boom")),
                                      QStringLiteral("frame one\nframe two"));

        const QString content = QString::fromUtf8(readAll(logPath()));
        const QRegularExpression shape(QStringLiteral(R"(^\n===== Uncaught dump @ %1 =====\n(.*)\n$)").arg(kDumpTime),
                                       QRegularExpression::DotMatchesEverythingOption);
        const auto match = shape.match(content);
        QVERIFY2(match.hasMatch(), qPrintable(content));
        QCOMPARE(dumpCount(content.toUtf8()), 1);

        // The dump is the whole ring as it stood, oldest first; the report's own line (and its
        // stack, on a line of its own) came after.
        QStringList ring = ErrorLog::entries();
        QVERIFY(ring.last().contains(QStringLiteral("[ClientError] stack:\nframe one\nframe two")));
        ring.removeLast();
        QVERIFY(ring.last().contains(QStringLiteral("[ClientError] fatal at std::terminate")));
        ring.removeLast();
        QCOMPARE(match.captured(2), ring.join(u'\n'));
        QVERIFY(ring.first().contains(QStringLiteral("=== session ")));
        QVERIFY(ring.at(1).endsWith(QStringLiteral("] [TEST] before the failure")));
        QVERIFY(QRegularExpression(u'^' + kStamp + QStringLiteral("Uncaught: std::runtime_error: boom\nframe one\nframe two$"))
                    .match(ring.last()).hasMatch());

        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports[0].level, QStringLiteral("fatal"));
        QCOMPARE(m_reports[0].where, ErrorLog::kUncaughtWhere);
        QCOMPARE(m_reports[0].errorType, QStringLiteral("std::runtime_error"));
        QCOMPARE(m_reports[0].message, QStringLiteral("boom"));
        QCOMPARE(m_reports[0].stackTrace, QStringLiteral("frame one\nframe two"));
    }

    void uncaughtExceptionInARealProcess()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--uncaught-child"), m_dir.path()});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);  // the default handling still aborts
        const QString stderrText = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(stderrText.contains(QStringLiteral("[ClientError] fatal at std::terminate: std::runtime_error: boom in child")),
                 qPrintable(stderrText));
        QVERIFY(stderrText.contains(QStringLiteral("terminate called after throwing")));

        const QString content = QString::fromUtf8(readAll(logPath()));
        QCOMPARE(dumpCount(content.toUtf8(), QStringLiteral("Uncaught")), 1);
        QCOMPARE(dumpCount(content.toUtf8()), 1);
        QVERIFY(content.contains(QStringLiteral("] [child] about to fail\n")));
        // The last entry is the "Uncaught: " line with its stack trace (frames are not stamped).
        const qsizetype uncaught = content.lastIndexOf(QStringLiteral("] Uncaught: std::runtime_error: boom in child\n"));
        QVERIFY(uncaught > 0);
        const QString rest = content.mid(uncaught).section(u'\n', 1);
        QVERIFY(!rest.trimmed().isEmpty());
        QVERIFY(!QRegularExpression(u'^' + kStamp, QRegularExpression::MultilineOption).match(rest).hasMatch());
        QVERIFY(content.endsWith(u'\n'));
    }

    void loggingWhileTheHandlerIsInstalled()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--logging-race-child"), m_dir.path()});
        QVERIFY(child.waitForFinished(30000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 child.readAllStandardError().right(4000).constData());
    }

    void aQuietTerminalStillRecordsEveryLine()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVIDHALL_LOG_TERMINAL"), QStringLiteral("warnings"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--quiet-terminal-child"), m_dir.path()});
        QVERIFY(child.waitForFinished(30000));
        const QString terminal = QString::fromLocal8Bit(child.readAllStandardError());
        QCOMPARE(child.exitCode(), 0);  // all three are in the ring
        QVERIFY2(terminal.contains(QStringLiteral("[quiet] a warning line")), qPrintable(terminal));
        QVERIFY2(!terminal.contains(QStringLiteral("[quiet] a debug line")), qPrintable(terminal));
        QVERIFY(!terminal.contains(QStringLiteral("[quiet] an info line")));
    }

    void withoutLogFileErrorsAreStillReported()
    {
        QFile blocker(m_dir.filePath(QStringLiteral("not-a-directory")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString unusable = blocker.fileName() + QStringLiteral("/support");

        initErrorLog(unusable);
        QVERIFY(ErrorLog::logFilePath().isEmpty());
        QVERIFY(ErrorLog::entries().first().endsWith(QStringLiteral(" — log: null ===")));

        ErrorLog::handleUncaughtError(std::make_exception_ptr(std::logic_error("no disk")), {});
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports[0].level, QStringLiteral("fatal"));
        QVERIFY(ErrorLog::entries().join(u'\n').contains(QStringLiteral("Uncaught: std::logic_error: no disk")));
        QVERIFY(!ErrorLog::flushToDisk(QStringLiteral("Test"), QStringLiteral("x")));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{QStringLiteral("not-a-directory")});
        QCOMPARE(blocker.size(), 0);
    }

    void scrubSecrets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bearer in lower case, several blanks")
            << QStringLiteral("header authorization: bearer   abc.DEF-123 sent")
            << QStringLiteral("header authorization: Bearer [redacted] sent");
        QTest::newRow("jwt in a query")
            << QStringLiteral("GET https://cs.example/api/v1/x?t=eyJhbGciOi.eyJzdWIi.s1g-_n&page=2 failed")
            << QStringLiteral("GET https://cs.example/api/v1/x?t=[redacted-jwt]&page=2 failed");
        QTest::newRow("jwt prefix alone stays") << QStringLiteral("eyJhello.world") << QStringLiteral("eyJhello.world");
        QTest::newRow("grant value")
            << QStringLiteral("retry https://h/api/v1/servers/preview?grant=gr4nt&x=1")
            << QStringLiteral("retry https://h/api/v1/servers/preview?grant=[redacted]&x=1");
        QTest::newRow("several keys, any case, up to fragment")
            << QStringLiteral("https://h/f?Token=a1&sig=b2&access_token=c%2F3#top&refresh_token=d4 key?key=e5")
            << QStringLiteral("https://h/f?Token=[redacted]&sig=[redacted]&access_token=[redacted]#top&refresh_token=[redacted] key?key=[redacted]");
        QTest::newRow("signed url in quotes")
            << QStringLiteral("url=\"https://cdn/x.png?signature=abc&expires=9\"")
            << QStringLiteral("url=\"https://cdn/x.png?signature=[redacted]&expires=9\"");
        QTest::newRow("similar keys stay")
            << QStringLiteral("https://h/p?monkey=1&keyboard=2&tokens=3")
            << QStringLiteral("https://h/p?monkey=1&keyboard=2&tokens=3");
        QTest::newRow("plain text") << QStringLiteral("[ROUTER] go /servers/1") << QStringLiteral("[ROUTER] go /servers/1");
    }
    void scrubSecrets()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ch::scrubSecrets(text), expected);
        QCOMPARE(ch::scrubSecrets(expected), expected);
    }

    void dumpsAreScrubbed()
    {
        initErrorLog(m_dir.path());
        qDebug("[AUTH] retry https://h/api/v1/x?grant=s3cretGrant with Bearer t0kenValue");
        ErrorLog::handleUncaughtError(std::make_exception_ptr(std::runtime_error("token eyJa.eyJb.cc leaked")), {});
        const QString content = QString::fromUtf8(readAll(logPath()));
        QVERIFY(content.contains(QStringLiteral("?grant=[redacted] with Bearer [redacted]")));
        QVERIFY(content.contains(QStringLiteral("Uncaught: std::runtime_error: token [redacted-jwt] leaked")));
        for (const char* secret : {"s3cretGrant", "t0kenValue", "eyJa"})
            QVERIFY2(!content.contains(QLatin1String(secret)), secret);
    }

    void reportWritesOneScrubbedLine()
    {
        initErrorLog(m_dir.path());
        reportClientError(QStringLiteral("upload failed with Bearer abc123"), QStringLiteral("at upload()"),
                          QStringLiteral("attachment_upload"), {{QStringLiteral("status"), 500}}, true);
        // One line for the terminal, the stack on a debug line of its own for the log file.
        const QStringList entries = ErrorLog::entries();
        QCOMPARE(entries.size(), 3);
        QVERIFY(QRegularExpression(u'^' + kStamp
                                   + QStringLiteral(R"(\[ClientError\] error at attachment_upload: Error: upload failed with Bearer \[redacted\]$)"))
                    .match(entries.at(1)).hasMatch());
        QVERIFY(entries.last().endsWith(QStringLiteral("[ClientError] stack:\nat upload()")));
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports[0].level, QStringLiteral("error"));
        QCOMPARE(m_reports[0].errorType, QStringLiteral("Error"));
        QVERIFY(m_reports[0].force);
        QCOMPARE(m_reports[0].contextData.value(QStringLiteral("status")).toInt(), 500);

        // A failing receiver does not make reporting throw.
        setClientErrorHandler([](const ReportedError&) { throw std::runtime_error("sink down"); });
        reportClientError(std::make_exception_ptr(std::out_of_range("index 7")), {}, QStringLiteral("test"));
        QVERIFY(ErrorLog::entries().last().endsWith(QStringLiteral("[ClientError] error at test: std::out_of_range: index 7")));
    }

    void dumpRateLimit()
    {
        qint64 now = 1000;
        initErrorLog(m_dir.path());
        ErrorLog::setClock([&now] { return now; });
        const QString a = QStringLiteral("error A"), b = QStringLiteral("error B");
        QVERIFY(ErrorLog::flushToDisk(QStringLiteral("Uncaught"), a));
        QVERIFY(!ErrorLog::flushToDisk(QStringLiteral("Uncaught"), a));
        QVERIFY(ErrorLog::flushToDisk(QStringLiteral("Uncaught"), b));
        QVERIFY(ErrorLog::flushToDisk(QStringLiteral("Other"), a));
        now += 59999;
        QVERIFY(!ErrorLog::flushToDisk(QStringLiteral("Uncaught"), a));
        now += 1;
        QVERIFY(ErrorLog::flushToDisk(QStringLiteral("Uncaught"), a));
        QCOMPARE(dumpCount(readAll(logPath())), 4);

        // Through the hook: every repeat is still printed and reported, only the dump is skipped.
        for (int i = 0; i < 3; ++i)
            ErrorLog::handleUncaughtError(std::make_exception_ptr(std::runtime_error("every frame")), {});
        QCOMPARE(m_reports.size(), 3);
        QCOMPARE(ErrorLog::entries().filter(QStringLiteral("] Uncaught: std::runtime_error: every frame")).size(), 3);
        QCOMPARE(dumpCount(readAll(logPath())), 5);
    }

    void sessionStopsAppendingAt2MiB()
    {
        initErrorLog(m_dir.path());
        ErrorLog::record(QString(600000, u'x'));
        for (int i = 0; i < 3; ++i)
            QVERIFY(ErrorLog::flushToDisk(QStringLiteral("Test"), QString::number(i)));
        const qint64 size = QFileInfo(logPath()).size();
        QVERIFY(size > 1800000 && size <= ErrorLog::kMaxFileBytes);

        QVERIFY(!ErrorLog::flushToDisk(QStringLiteral("Test"), QStringLiteral("would cross")));
        ErrorLog::record(QStringLiteral("small"));
        QVERIFY(!ErrorLog::flushToDisk(QStringLiteral("Test"), QStringLiteral("later")));
        ErrorLog::handleUncaughtError(std::make_exception_ptr(std::runtime_error("still reported")), {});
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(QFileInfo(logPath()).size(), size);
    }

    void fileNearTheLimitAtStartStillReceivesDumps()
    {
        // The budget is per session: a file kept at start (not above 2 MiB) is trimmed at the
        // next start once dumps pushed it over, so it must not block every future dump.
        {
            QFile file(logPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(ErrorLog::kMaxFileBytes - 10));
        }
        initErrorLog(m_dir.path());
        QVERIFY(ErrorLog::flushToDisk(QStringLiteral("Uncaught"), QStringLiteral("x")));
        QVERIFY(QFileInfo(logPath()).size() > ErrorLog::kMaxFileBytes);
        ErrorLog::reset();
        initErrorLog(m_dir.path());
        QCOMPARE(QFileInfo(logPath()).size(), 0);
    }

    void qmlErrorIsReported()
    {
        initErrorLog(m_dir.path());
        QQmlEngine engine;
        attachEngine(&engine);
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject {\n  Component.onCompleted: { var o = null; o.missing = 1 }\n}\n",
                          QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Broken.qml"))));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> first(component.create());
        std::unique_ptr<QObject> second(component.create());

        QCOMPARE(m_reports.size(), 2);
        for (const ReportedError& report : std::as_const(m_reports)) {
            QCOMPARE(report.level, QStringLiteral("error"));
            QCOMPARE(report.where, ErrorLog::kQmlWhere);
            QVERIFY2(report.message.contains(QStringLiteral("TypeError")), qPrintable(report.message));
            QVERIFY2(report.stackTrace.endsWith(QStringLiteral("Broken.qml:3")) || report.stackTrace.contains(QStringLiteral("Broken.qml:3:")),
                     qPrintable(report.stackTrace));
        }
        QVERIFY(ErrorLog::entries().filter(QStringLiteral("] QML error: ")).size() == 2);
        // The same error twice in a row: one dump.
        const QByteArray content = readAll(logPath());
        QCOMPARE(dumpCount(content, ErrorLog::kQmlLabel), 1);
        QCOMPARE(dumpCount(content), 1);
    }
};

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--uncaught-child") == 0)
        return runUncaughtChild(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--quiet-terminal-child") == 0)
        return runQuietTerminalChild(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--logging-race-child") == 0)
        return runLoggingRaceChild(argc, argv);
    QCoreApplication app(argc, argv);
    ErrorLogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ErrorLogTest.moc"
