#pragma once

#include "core/state/ProviderCore.h"

#include <functional>
#include <memory>

namespace ch {

namespace detail {
template <class H> decltype(auto) readFrom(ContainerCore& core, const H& h);
template <class H> decltype(auto) watchFrom(ContainerCore& core, Ref& ref, const H& h);
template <class H, class Cb> std::shared_ptr<Edge> listenTo(ContainerCore& core, Ref* owner, const H& h, Cb&& cb, ListenMode mode);
template <class H> void invalidateIn(ContainerCore& core, const H& h);
} // namespace detail

// The handle a build function receives: its window on the container for the life of that one
// build. Notifiers and services may keep it (by reference) and use it later; it stays valid as
// long as they exist.
//
// - watch(p): the current value, and a dependency: when p changes the holder is rebuilt (its
//   dispose callbacks run first). watch(p.select(f)) rebuilds only when f's result changes.
// - read(p): the current value without a dependency (creates p if needed).
// - read(p.notifier()): the notifier object of a notifier provider, to call its operations.
// - listen(p, cb): cb(const V* previous, const V& next) after each change of p (previous is null
//   when there was none), after the changing operation has finished; cancelled with this build.
// - onDispose(f), own(subscription): cleanup when this build is disposed.
// - invalidate(p): disposes p now; it is rebuilt at its next use and its watchers are refreshed.
//
// After this build has been disposed: read still works, watch works as read, listen does
// nothing, onDispose runs its callback at once and own cancels at once.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    template <class H>
    decltype(auto) watch(const H& h)
    {
        // Unqualified on purpose: the overloads for selections are found at instantiation.
        if (disposed_)
            return readFrom(liveCore(), h);
        return watchFrom(*core_, *this, h);
    }

    template <class H>
    decltype(auto) read(const H& h)
    {
        return readFrom(liveCore(), h);
    }

    template <class H, class Cb>
    void listen(const H& h, Cb&& cb, ListenMode mode = ListenMode::OnChange)
    {
        if (disposed_)
            return;
        listenTo(*core_, this, h, std::forward<Cb>(cb), mode);
    }

    template <class H>
    void invalidate(const H& h)
    {
        invalidateIn(liveCore(), h);
    }

    // Disposes the build this ref belongs to; the provider is rebuilt at its next use.
    void invalidateSelf();
    void onDispose(std::function<void()> fn);
    void own(Subscription subscription);

    bool isDisposed() const { return disposed_; }
    // Expires when this build is disposed (for coroutines of plain and future providers).
    AliveToken aliveToken() const;
    ProviderContainer& container() const;
    const char* providerName() const { return providerName_; }

private:
    friend class detail::ContainerCore;
    template <class H> friend decltype(auto) detail::watchFrom(detail::ContainerCore&, Ref&, const H&);
    template <class H, class Cb>
    friend std::shared_ptr<detail::Edge> detail::listenTo(detail::ContainerCore&, Ref*, const H&, Cb&&, ListenMode);

    Ref(detail::ContainerCore& core, detail::Element& element, detail::Instance& instance);
    void markDisposed();
    detail::ContainerCore& liveCore() const;

    detail::ContainerCore* core_;
    std::weak_ptr<detail::ContainerCore> weakCore_;
    detail::Element* element_;
    detail::Instance* instance_;
    AliveToken token_;
    const char* providerName_;
    bool disposed_ = false;
};

} // namespace ch
