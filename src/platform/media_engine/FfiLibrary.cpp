#include "platform/media_engine/FfiLibrary.h"

#include "core/diagnostics/Scrub.h"
#include "platform/media_engine/MediaEngineLog.h"

#include "ffi.pb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <atomic>
#include <cstdlib>
#include <thread>

#include <dlfcn.h>

namespace ch {

namespace {

namespace lk = livekit::proto;

using InitializeFn = void (*)(void (*cb)(const uint8_t*, size_t), bool captureLogs, const char* sdk,
                              const char* sdkVersion);

struct LoadState {
    bool tried = false;
    FfiLibrary* library = nullptr;
    QString error;
};

LoadState& loadState()
{
    static LoadState state;
    return state;
}

// Read by the engine's threads; set once before the engine starts (the library is never
// deleted: the engine may call back until the process ends).
std::atomic<FfiLibrary*> g_target{nullptr};

// The engine's threads (its log flusher above all) call back after dispose and while the process
// exits, when Qt's and protobuf's statics are being destroyed. Callbacks are let in only while the
// gate is open; closing it waits for those already inside.
std::atomic<bool> g_gateOpen{false};
std::atomic<int> g_insideGate{0};

void closeGate()
{
    g_gateOpen.store(false);
    while (g_insideGate.load() > 0)
        std::this_thread::yield();
}

class GatePass {
public:
    GatePass() { g_insideGate.fetch_add(1); }
    ~GatePass() { g_insideGate.fetch_sub(1); }
    GatePass(const GatePass&) = delete;
    GatePass& operator=(const GatePass&) = delete;
    bool admitted() const { return g_gateOpen.load(); }
};

void logEngineRecords(const lk::LogBatch& batch)
{
    for (const auto& record : batch.records()) {
        const QString line = QStringLiteral("[media-engine] %1: %2")
                                 .arg(QString::fromStdString(record.target()),
                                      scrubSecrets(QString::fromStdString(record.message())));
        if (record.level() <= lk::LOG_WARN)
            qCWarning(lcMediaEngine).noquote() << line;
        else if (record.level() == lk::LOG_INFO)
            qCDebug(lcMediaEngine).noquote() << line;
    }
}

} // namespace

void FfiLibrary::onNativeEvent(const uint8_t* data, size_t len)
{
    const GatePass pass;
    if (!pass.admitted())
        return;
    auto event = std::make_shared<lk::FfiEvent>();
    // Partial: the schema marks most fields required, and an unset one must not lose the event.
    if (!event->ParsePartialFromArray(data, static_cast<int>(len))) {
        qCWarning(lcMediaEngine) << "[media-engine] an event could not be read; dropped";
        return;
    }
    if (event->has_logs()) {
        logEngineRecords(event->logs());
        return;
    }
    if (event->has_panic()) {
        qCCritical(lcMediaEngine).noquote()
            << "[media-engine] the engine panicked:" << scrubSecrets(QString::fromStdString(event->panic().message()));
    }
    FfiLibrary* target = g_target.load();
    if (!target)
        return;
    QMetaObject::invokeMethod(
        target, [target, event = std::shared_ptr<const lk::FfiEvent>(std::move(event))] { emit target->event(event); },
        Qt::QueuedConnection);
}

QString FfiLibrary::engineDirectory()
{
    const QString fromEnv = qEnvironmentVariable("CORVIDHALL_MEDIA_ENGINE_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/media-engine");
        if (QFileInfo::exists(beside))
            return beside;
    }
    return QStringLiteral(CH_MEDIA_ENGINE_BUILD_DIR);
}

FfiLibrary* FfiLibrary::instance()
{
    LoadState& state = loadState();
    if (state.tried)
        return state.library;
    state.tried = true;

    const QDir dir(engineDirectory());
    const QByteArray stubPath = QFile::encodeName(dir.filePath(QStringLiteral("libcorvidhall_napi_stub.so")));
    const QByteArray enginePath = QFile::encodeName(dir.filePath(QStringLiteral("libcorvidhall_media_engine.so")));
    QElapsedTimer timer;
    timer.start();
    auto fail = [&state](const QString& why) -> FfiLibrary* {
        state.error = why;
        qCWarning(lcMediaEngine).noquote() << "[media-engine] not available:" << why;
        return nullptr;
    };
    // The stub must be global so that the engine's imports resolve against it.
    if (!dlopen(stubPath.constData(), RTLD_NOW | RTLD_GLOBAL))
        return fail(QString::fromLocal8Bit(dlerror()));
    void* engine = dlopen(enginePath.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!engine)
        return fail(QString::fromLocal8Bit(dlerror()));
    auto initialize = reinterpret_cast<InitializeFn>(dlsym(engine, "livekit_ffi_initialize"));
    auto request = reinterpret_cast<RequestFn>(dlsym(engine, "livekit_ffi_request"));
    auto drop = reinterpret_cast<DropHandleFn>(dlsym(engine, "livekit_ffi_drop_handle"));
    auto dispose = reinterpret_cast<void (*)()>(dlsym(engine, "livekit_ffi_dispose"));
    if (!initialize || !request || !drop || !dispose)
        return fail(QStringLiteral("the engine library lacks its entry points"));

    auto* library = new FfiLibrary;
    library->loadMs_ = timer.nsecsElapsed() / 1e6;
    library->request_ = request;
    library->drop_ = drop;
    library->dispose_ = dispose;
    g_target.store(library);
    g_gateOpen.store(true);
    // Before the statics made so far are destroyed (atexit runs in reverse order), and before
    // the application object goes when there is one.
    std::atexit(closeGate);
    if (QCoreApplication::instance())
        qAddPostRoutine(closeGate);
    timer.restart();
    initialize(&FfiLibrary::onNativeEvent, /*captureLogs=*/true, "cpp", "1.0");
    library->initialiseMs_ = timer.nsecsElapsed() / 1e6;
    qCDebug(lcMediaEngine).noquote() << QStringLiteral("[media-engine] loaded in %1 ms, started in %2 ms")
                                            .arg(library->loadMs_, 0, 'f', 1)
                                            .arg(library->initialiseMs_, 0, 'f', 1);
    state.library = library;
    return library;
}

QString FfiLibrary::loadError()
{
    return loadState().error;
}

void FfiLibrary::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    lk::FfiRequest req;
    req.mutable_dispose()->set_async(false);
    std::string bytes;
    req.SerializePartialToString(&bytes);
    const uint8_t* res = nullptr;
    size_t resLen = 0;
    const uint64_t handle = request_(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &res, &resLen);
    drop_(handle);
    dispose_();
    closeGate();
    qCDebug(lcMediaEngine) << "[media-engine] disposed";
}

} // namespace ch
