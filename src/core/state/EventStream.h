#pragma once

#include "core/state/Microtask.h"
#include "core/state/Subscription.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace ch {

Q_DECLARE_LOGGING_CATEGORY(lcEvents)

// A broadcast stream of events (gateway events, hotkey events, the app event bus).
//
// - add(event) returns at once; delivery comes after the emitter's current step, as a microtask.
// - Events reach each listener in the order they were added, once per listener.
// - The listeners of an event are those subscribed when it was added; one that cancels before the
//   delivery does not receive it. There is no buffering: an event added while nobody listens is
//   lost, and a later listener never sees earlier events.
// - Destroying the stream cancels every subscription; pending deliveries are dropped.
//
// (The operation is called add() rather than emit() because Qt reserves "emit" as a macro.)
template <class T>
class EventStream {
public:
    using Listener = std::function<void(const T&)>;

    EventStream() : impl_(std::make_shared<Impl>()) {}
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;

    ~EventStream()
    {
        for (auto& node : impl_->nodes)
            node->active = false;
    }

    void add(T event)
    {
        if (impl_->nodes.empty())
            return;
        scheduleMicrotask([targets = impl_->nodes, ev = std::make_shared<const T>(std::move(event))] {
            for (const auto& node : targets) {
                if (!node->active)
                    continue;
                try {
                    node->fn(*ev);
                } catch (const std::exception& e) {
                    qCWarning(lcEvents).noquote() << "[events] a listener threw:" << e.what();
                } catch (...) {
                    qCWarning(lcEvents) << "[events] a listener threw a non-standard exception";
                }
            }
        });
    }

    Subscription listen(Listener fn)
    {
        auto node = std::make_shared<Node>();
        node->fn = std::move(fn);
        impl_->nodes.push_back(node);
        return Subscription([weakImpl = std::weak_ptr<Impl>(impl_), weakNode = std::weak_ptr<Node>(node)] {
            auto n = weakNode.lock();
            if (!n)
                return;
            n->active = false;
            if (auto impl = weakImpl.lock()) {
                auto& nodes = impl->nodes;
                nodes.erase(std::remove(nodes.begin(), nodes.end(), n), nodes.end());
            }
        });
    }

    bool hasListeners() const { return !impl_->nodes.empty(); }
    int listenerCount() const { return static_cast<int>(impl_->nodes.size()); }

private:
    struct Node {
        Listener fn;
        bool active = true;
    };
    struct Impl {
        std::vector<std::shared_ptr<Node>> nodes;
    };
    std::shared_ptr<Impl> impl_;
};

} // namespace ch
