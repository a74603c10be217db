#pragma once

#include "LogCapture.h"
#include "TaskRunner.h"
#include "core/media/LiveKitVoiceRoom.h"
#include "core/state/Microtask.h"
#include "media/FakeMediaEngine.h"

#include <QCoreApplication>
#include <QtTest>

#include <memory>

namespace ch::test {

// Every value a stream delivered, in order.
template <class T>
struct Recorder {
    QList<T> values;
    Subscription sub;
    explicit Recorder(EventStream<T>& stream) : sub(stream.listen([this](const T& v) { values.append(v); })) {}
    const T& last() const { return values.last(); }
};

inline QSet<QString> ids(std::initializer_list<const char*> list)
{
    QSet<QString> out;
    for (const char* s : list)
        out.insert(QString::fromLatin1(s));
    return out;
}

// A wrapper over the fake engine, connected as "me" with the people `join` puts in the room.
struct RoomFixture {
    FakeMediaEngine engine;
    LiveKitVoiceRoom room{engine};
    FakeRoom& server() { return *engine.lastRoom; }

    void connect(std::function<void(FakeRoom&)> join = {})
    {
        server().onJoin = std::move(join);
        succeed(room.connect(QStringLiteral("ws://127.0.0.1:1/room"), QStringLiteral("secret.jwt.token")));
        settle();
    }
    // Lets the detached work (the microphone publish, stream deliveries) run.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            drainMicrotasks();
            QCoreApplication::processEvents();
        }
        drainMicrotasks();
    }
    std::shared_ptr<FakeLocalTrack> mic() { return server().local()->trackOf(media::TrackSource::Microphone); }
};

} // namespace ch::test
