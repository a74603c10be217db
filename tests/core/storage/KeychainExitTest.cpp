// A keychain job still waiting when the application ends: its coroutine ends cancelled (as an
// unreachable store answers) and frees its frame, instead of staying suspended for good.
#include "core/storage/SecureStore.h"

#include <QCoreApplication>
#include <QtTest>

using namespace ch;

namespace {

struct Outcome {
    bool ended = false;
    bool failed = false;
    bool frameFreed = false;
};

// Marks the frame's end when the coroutine's locals go.
struct FrameSentinel {
    Outcome* outcome;
    ~FrameSentinel() { outcome->frameFreed = true; }
};

QCoro::Task<void> readAndRecord(std::shared_ptr<SecureStore> store, Outcome* outcome)
{
    const FrameSentinel sentinel{outcome};
    try {
        co_await store->read(QStringLiteral("access_token"));
    } catch (const SecureStorageError&) {
        outcome->failed = true;
    }
    outcome->ended = true;
}

} // namespace

class KeychainExitTest : public QObject {
    Q_OBJECT

private slots:
    void aJobLeftAtExitEndsCancelled()
    {
        Outcome outcome;
        {
            int argc = 1;
            char name[] = "test_keychain_exit";
            char* argv[] = {name, nullptr};
            QCoreApplication app(argc, argv);
            auto store = std::make_shared<KeychainSecureStore>(QStringLiteral("CorvidHallExitTest"),
                                                               QStringLiteral(CH_SILENT_KEYCHAIN_MODULE));
            readAndRecord(store, &outcome);
            // The job reaches the module, which never answers.
            QTest::qWait(200);
            QVERIFY(!outcome.ended);
        }
        QVERIFY(outcome.ended);
        QVERIFY(outcome.failed);
        QVERIFY(outcome.frameFreed);

        // Asked for after the end: fails at once.
        Outcome late;
        readAndRecord(std::make_shared<KeychainSecureStore>(QStringLiteral("CorvidHallExitTest"),
                                                            QStringLiteral(CH_SILENT_KEYCHAIN_MODULE)),
                      &late);
        QVERIFY(late.ended && late.failed && late.frameFreed);
    }
};

QTEST_APPLESS_MAIN(KeychainExitTest)
#include "KeychainExitTest.moc"
