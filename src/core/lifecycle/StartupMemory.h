#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class QJSEngine;
class QQuickWindow;

namespace ch {

class ClockTimer;

// Gives back what start-up left behind but no longer uses: the garbage of the QML engine's
// JavaScript heap, then the freed heap pages that the C allocator would otherwise keep resident
// (start-up compiles and builds far more than it keeps, on several threads, and glibc returns
// little of that by itself).
void releaseIdleMemory(QJSEngine* engine);

// Releases idle memory once after start-up: when the window has drawn no frame for `quietTime`
// (the first page is up and has stopped changing), or at the latest `longestWait` after it was
// made, so that a page that keeps animating still gets it. Never again after that: a release costs
// a garbage collection, and the memory of a running session is its own business.
class StartupMemorySettler : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds quietTime{400};
    static constexpr std::chrono::milliseconds longestWait{4000};

    // `release` defaults to releaseIdleMemory() with the window's engine.
    explicit StartupMemorySettler(QQuickWindow* window, std::function<void()> release = {});

    bool settled() const { return settled_; }

private:
    void settle();

    QPointer<QQuickWindow> window_;
    std::function<void()> release_;
    ClockTimer* quiet_ = nullptr;
    ClockTimer* deadline_ = nullptr;
    QMetaObject::Connection frames_;
    bool settled_ = false;
};

// Makes the settler for the client's main window; it lives as the window's child.
void settleMemoryAfterStartup(QQuickWindow* window);

} // namespace ch
