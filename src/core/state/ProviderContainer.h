#pragma once

// The provider container: one per process, holding every service and notifier of the client.
//
//   ch::ProviderContainer container;                       // main(): ProviderContainer::setApp(&container)
//   const LocaleState& s = container.read(localeProvider);
//   container.read(localeProvider.notifier()).setLocale("de");
//   ch::Subscription sub = container.listen(localeProvider,
//       [](const LocaleState* previous, const LocaleState& next) { … });
//   container.invalidate(selectedCsUrlProvider);           // disposed now, rebuilt at next use
//
// Tests make their own container, optionally with overrides:
//
//   ch::ProviderContainer container({ch::overrideWithValue(preferenceStoreProvider, store)});
//
// Everything runs on the thread that uses the container (the UI thread). Values returned by
// reference stay valid until the provider's next change; copy what you keep.

#include "core/state/AliveToken.h"
#include "core/state/Providers.h"
#include "core/state/Ref.h"

#include <vector>

namespace ch {

class ProviderContainer {
public:
    ProviderContainer();
    explicit ProviderContainer(const std::vector<Override>& overrides);
    // Disposes every provider, dependents before what they depend on.
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    // The current value (a provider's value, a notifier's state, a selection's part, or with
    // p.notifier() the notifier object), creating the provider if needed. Rethrows the build
    // error of a plain or notifier provider. An auto-dispose provider read this way lives at
    // least until the end of the current event.
    template <class H>
    decltype(auto) read(const H& h)
    {
        return detail::readFrom(*core_, h);
    }

    // cb(const V* previous, const V& next) after every change (for a selection: after every
    // change of the selected part), called once the changing operation has finished; previous
    // is null when there was none. Keeps an auto-dispose provider alive while subscribed.
    template <class H, class Cb>
    Subscription listen(const H& h, Cb&& cb, ListenMode mode = ListenMode::OnChange)
    {
        return core_->externalSubscription(detail::listenTo(*core_, nullptr, h, std::forward<Cb>(cb), mode));
    }

    // Disposes the current instance now (or every member, for a whole family); it is rebuilt
    // at its next use, and its watchers and listeners are refreshed.
    template <class H>
    void invalidate(const H& h)
    {
        detail::invalidateIn(*core_, h);
    }

    // Whether the provider currently has a built instance in this container.
    template <class H>
    bool exists(const H& h) const
    {
        return detail::existsIn(*core_, h);
    }

    // Adds (or replaces) an override; an existing instance is invalidated so that its next use
    // builds with the override.
    void addOverride(const Override& o);

    // The process-wide container, for QML glue and the few objects created outside any build.
    // Set once by start-up; using it before then is a programming error (fatal).
    // Answers false from the moment the container starts going away, for callbacks that can
    // outlive it (a request still in flight that asks for the session).
    AliveToken aliveToken() const { return alive_.token(); }

    static ProviderContainer& app();
    static bool hasApp();
    static void setApp(ProviderContainer* container);

private:
    std::shared_ptr<detail::ContainerCore> core_;
    AliveFlag alive_;
};

} // namespace ch
