#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace livekit::proto {
class FfiEvent;
}

namespace ch {

// The engine's native library, loaded on first use and kept until the process ends.
//
// The library is a Node add-on: it imports N-API names, so a stub defining them is loaded first
// (globally), then the engine (locally). It is never unloaded: its threads outlive dispose().
// Events arrive on the engine's own threads; each one is parsed there and handed to the thread
// that loaded the library (the UI thread) as a queued call of event().
class FfiLibrary final : public QObject {
    Q_OBJECT
public:
    using RequestFn = uint64_t (*)(const uint8_t* data, size_t len, const uint8_t** res, size_t* resLen);
    using DropHandleFn = bool (*)(uint64_t handle);

    // The loaded library, loading it on the first call; null when it cannot be loaded, with
    // loadError() saying why. Later calls answer at once.
    static FfiLibrary* instance();
    static QString loadError();
    // Where the engine is looked for: $CORVIDHALL_MEDIA_ENGINE_DIR, then "media-engine" beside
    // the executable, then the build tree.
    static QString engineDirectory();

    RequestFn request() const { return request_; }
    DropHandleFn dropHandle() const { return drop_; }

    // Ends the engine's work (rooms, tracks, streams): once, at quit. Later requests fail.
    void dispose();
    bool isDisposed() const { return disposed_; }

    // Time the load (both libraries) and the start-up took, for the benchmarks.
    double loadMs() const { return loadMs_; }
    double initialiseMs() const { return initialiseMs_; }

signals:
    void event(std::shared_ptr<const livekit::proto::FfiEvent> event);

private:
    FfiLibrary() = default;
    static void onNativeEvent(const uint8_t* data, size_t len);

    RequestFn request_ = nullptr;
    DropHandleFn drop_ = nullptr;
    void (*dispose_)() = nullptr;
    bool disposed_ = false;
    double loadMs_ = 0;
    double initialiseMs_ = 0;
};

} // namespace ch
