#pragma once

// Asynchronous providers: the build function is a coroutine (QCoro::Task<T>); the value is an
// AsyncValue<T> that starts loading and becomes data or error when the task ends. A result that
// arrives after the provider was disposed or rebuilt is dropped.
//
//   inline const ch::FutureProvider<QString> deviceIdProvider{"deviceIdProvider",
//       [](ch::Ref& ref) -> QCoro::Task<QString> { … co_return id; }};
//   const ch::AsyncValue<QString>& id = container.read(deviceIdProvider);
//
// Family keys and the ref stay valid for the whole task, so a family builder may take
// (ch::Ref&, const Key&). Any other reference parameter of a coroutine must outlive it: take
// values.

#include "core/state/AsyncValue.h"
#include "core/state/Providers.h"

#include <QCoroTask>

namespace ch {
namespace detail {

template <class T>
class FutureElement final : public Element {
public:
    using Value = AsyncValue<T>;
    using BuildFn = std::function<QCoro::Task<T>(Ref&)>;

    FutureElement(ContainerCore& c, const ProviderBase& p, BuildFn fn)
        : Element(c, p), fn_(std::make_shared<const BuildFn>(std::move(fn)))
    {
    }

    const AsyncValue<T>& get() const
    {
        rethrowIfError();
        return value_;
    }

    bool build(Ref& ref, std::shared_ptr<void>& retired) override
    {
        retired = takeValue();
        value_ = AsyncValue<T>::loading();
        error = nullptr;
        try {
            QCoro::Task<T> task = (*fn_)(ref);
            // The task may hold references to the ref and to the family key (captured in the
            // build function); both stay alive until it ends, even if this element goes first.
            awaitResult(std::move(task), instance->ref, fn_, instance->alive.token(), this);
        } catch (...) {
            value_ = AsyncValue<T>::failure(std::current_exception());
        }
        return true;
    }

    std::shared_ptr<void> takeValue() override
    {
        auto out = std::make_shared<AsyncValue<T>>(std::move(value_));
        value_ = AsyncValue<T>::loading();
        return out;
    }

private:
    static QCoro::Task<> awaitResult(QCoro::Task<T> task, std::shared_ptr<Ref> keepRef,
                                     std::shared_ptr<const BuildFn> keepFn, AliveToken alive, FutureElement* self)
    {
        AsyncValue<T> result;
        try {
            result = AsyncValue<T>::data(co_await task);
        } catch (...) {
            result = AsyncValue<T>::failure(std::current_exception());
        }
        if (!alive)
            co_return;  // disposed or rebuilt meanwhile: the result is dropped
        self->complete(std::move(result));
        (void)keepRef;
        (void)keepFn;
    }

    void complete(AsyncValue<T> result)
    {
        value_ = std::move(result);
        if (status != Status::Building)  // finished synchronously inside build(): nothing to announce
            core.markChanged(*this);
    }

    std::shared_ptr<const BuildFn> fn_;
    AsyncValue<T> value_;
};

} // namespace detail

template <class T>
class FutureProvider : public detail::SingleProvider<detail::FutureElement<T>> {
public:
    using detail::SingleProvider<detail::FutureElement<T>>::SingleProvider;
};

template <class T, class Key>
class FutureFamily : public detail::FamilyProvider<detail::FutureElement<T>, Key> {
public:
    using detail::FamilyProvider<detail::FutureElement<T>, Key>::FamilyProvider;
};

} // namespace ch
