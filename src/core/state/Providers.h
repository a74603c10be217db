#pragma once

// The kinds of provider. Declare each one as an inline const global next to what it provides:
//
//   inline const ch::Provider<std::shared_ptr<ApiClient>> apiClientProvider{"apiClientProvider",
//       [](ch::Ref& ref) { return std::make_shared<ApiClient>(ref); }};
//   inline const ch::NotifierProvider<LocaleNotifier> localeProvider{"localeProvider",
//       [](ch::Ref& ref) { return std::make_unique<LocaleNotifier>(ref); }};
//   inline const ch::StateProvider<QString> authBootstrapTokenProvider{"authBootstrapTokenProvider", QString()};
//   inline const ch::NotifierFamily<ConversationNotifier, ConversationRef> conversationProvider{
//       "conversationProvider",
//       [](ch::Ref& ref, const ConversationRef& key) { return std::make_unique<ConversationNotifier>(ref, key); }};
//
// Single providers are kept alive unless declared with ch::AutoDispose; family members are
// auto-disposed unless declared with ch::KeepAlive.

#include "core/state/Notifier.h"
#include "core/state/ProviderCore.h"
#include "core/state/Ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace ch {

namespace detail {

// ---- Element kinds --------------------------------------------------------------------------

// A plain (computed) provider: the value returned by its build function. Dependents and listeners
// hear of a rebuild only when the new value differs by == (types without == always differ).
template <class T>
class ValueElement final : public Element {
public:
    using Value = T;
    using BuildFn = std::function<T(Ref&)>;

    ValueElement(ContainerCore& c, const ProviderBase& p, BuildFn fn) : Element(c, p), fn_(std::move(fn)) {}

    const T& get() const
    {
        rethrowIfError();
        return *value_;
    }

    bool build(Ref& ref, std::shared_ptr<void>& retired) override
    {
        std::optional<T> next;
        std::exception_ptr err;
        try {
            next.emplace(fn_(ref));
        } catch (...) {
            err = std::current_exception();
        }
        const bool changed = err || error || !value_ || !valuesEqual(*value_, *next);
        retired = takeValue();
        value_ = std::move(next);
        error = err;
        return changed;
    }

    std::shared_ptr<void> takeValue() override
    {
        if (!value_)
            return {};
        auto out = std::make_shared<T>(std::move(*value_));
        value_.reset();
        return out;
    }

private:
    BuildFn fn_;
    std::optional<T> value_;
};

// A notifier provider: the value is the notifier's state; every replacement is a change.
template <class N>
class NotifierElement final : public Element, private NotifierHook {
public:
    using State = typename N::StateType;
    using Value = State;
    using BuildFn = std::function<std::unique_ptr<N>(Ref&)>;

    NotifierElement(ContainerCore& c, const ProviderBase& p, BuildFn fn) : Element(c, p), fn_(std::move(fn)) {}
    ~NotifierElement() override
    {
        if (notifier_)
            attach(*notifier_, nullptr);
    }

    const State& get() const
    {
        rethrowIfError();
        return notifier_->state();
    }
    N& notifier() const
    {
        rethrowIfError();
        return *notifier_;
    }

    bool build(Ref& ref, std::shared_ptr<void>& retired) override
    {
        retired = takeValue();
        try {
            std::unique_ptr<N> n = fn_(ref);
            if (!n)
                throw std::logic_error(std::string(provider.name()) + " built no notifier");
            notifier_ = std::move(n);
            attach(*notifier_, this);
            error = nullptr;
        } catch (...) {
            error = std::current_exception();
        }
        return true;
    }

    std::shared_ptr<void> takeValue() override
    {
        if (!notifier_)
            return {};
        attach(*notifier_, nullptr);
        return std::shared_ptr<void>(notifier_.release());
    }

    void willDispose() override
    {
        if (notifier_)
            NotifierHook::dispose(*notifier_);
    }

private:
    void notifierReplaced() override { core.markChanged(*this); }

    BuildFn fn_;
    std::unique_ptr<N> notifier_;
};

template <class E>
inline constexpr bool isNotifierElement = false;
template <class N>
inline constexpr bool isNotifierElement<NotifierElement<N>> = true;

// ---- Handles --------------------------------------------------------------------------------

template <class H, class F>
class Selection;
template <class H>
class NotifierOf;

// A copyable reference to a single provider (the providers themselves are not copyable).
template <class P>
class SingleHandle {
public:
    using ElementType = typename P::ElementType;
    explicit SingleHandle(const P* p) : p_(p) {}
    ElementType& element(ContainerCore& core) const { return p_->element(core); }
    ElementType* findElement(ContainerCore& core) const { return p_->findElement(core); }

private:
    const P* p_;
};

// p.select(f): the part f(value) of a provider. Watching it rebuilds only when that part changes
// by ==; listening to it calls back only then.
template <class H, class F>
class Selection {
public:
    using Source = H;
    using ElementType = typename H::ElementType;
    using Value = std::decay_t<std::invoke_result_t<const F&, const typename ElementType::Value&>>;
    static_assert(std::equality_comparable<Value>, "a selected value must be comparable with ==");

    Selection(H source, F fn) : source_(std::move(source)), fn_(std::move(fn)) {}
    const H& source() const { return source_; }
    const F& fn() const { return fn_; }
    Value apply(const typename ElementType::Value& v) const { return std::invoke(fn_, v); }

private:
    H source_;
    F fn_;
};

// p.notifier(): the notifier object of a notifier provider (for read).
template <class H>
class NotifierOf {
public:
    explicit NotifierOf(H source) : source_(std::move(source)) {}
    const H& source() const { return source_; }

private:
    H source_;
};

// ---- Provider templates ---------------------------------------------------------------------

template <class E>
class SingleProvider : public ProviderBase {
public:
    using ElementType = E;
    using Value = typename E::Value;
    using BuildFn = typename E::BuildFn;
    using OverrideFn = BuildFn;

    SingleProvider(const char* name, BuildFn fn, Lifetime lifetime = Lifetime::KeepAlive)
        : ProviderBase(name, lifetime), fn_(std::move(fn))
    {
    }

    E& element(ContainerCore& core) const
    {
        if (Element* e = core.findSingle(id()))
            return static_cast<E&>(*e);
        auto created = std::make_shared<E>(core, *this, [this, c = &core](Ref& ref) {
            if (const void* o = c->overrideFor(id()))
                return (*static_cast<const BuildFn*>(o))(ref);
            return fn_(ref);
        });
        E& out = *created;
        core.insertSingle(id(), std::move(created));
        return out;
    }
    E* findElement(ContainerCore& core) const { return static_cast<E*>(core.findSingle(id())); }

    template <class F>
    Selection<SingleHandle<SingleProvider>, F> select(F fn) const
    {
        return {SingleHandle<SingleProvider>(this), std::move(fn)};
    }

    NotifierOf<SingleHandle<SingleProvider>> notifier() const
        requires isNotifierElement<E>
    {
        return NotifierOf<SingleHandle<SingleProvider>>(SingleHandle<SingleProvider>(this));
    }

private:
    BuildFn fn_;
};

template <class Fam>
class FamilyMember {
public:
    using ElementType = typename Fam::ElementType;
    using Key = typename Fam::Key;

    FamilyMember(const Fam* family, Key key) : family_(family), key_(std::move(key)) {}
    ElementType& element(ContainerCore& core) const { return family_->element(core, key_); }
    ElementType* findElement(ContainerCore& core) const { return family_->findElement(core, key_); }
    const Key& key() const { return key_; }

    template <class F>
    Selection<FamilyMember, F> select(F fn) const
    {
        return {*this, std::move(fn)};
    }
    NotifierOf<FamilyMember> notifier() const
        requires isNotifierElement<ElementType>
    {
        return NotifierOf<FamilyMember>(*this);
    }

private:
    const Fam* family_;
    Key key_;
};

template <class E, class K>
class FamilyProvider : public ProviderBase {
public:
    using ElementType = E;
    using Key = K;
    using Result = typename E::BuildFn::result_type;
    using FamilyFn = std::function<Result(Ref&, const K&)>;
    using OverrideFn = FamilyFn;

    FamilyProvider(const char* name, FamilyFn fn, Lifetime lifetime = Lifetime::AutoDispose)
        : ProviderBase(name, lifetime), fn_(std::move(fn))
    {
    }

    FamilyMember<FamilyProvider> operator()(K key) const { return {this, std::move(key)}; }

    E& element(ContainerCore& core, const K& key) const
    {
        auto& table = core.familyTable<K>(id());
        if (auto it = table.map.find(key); it != table.map.end())
            return static_cast<E&>(*it->second);
        auto created = std::make_shared<E>(core, *this, [this, c = &core, key](Ref& ref) {
            if (const void* o = c->overrideFor(id()))
                return (*static_cast<const FamilyFn*>(o))(ref, key);
            return fn_(ref, key);
        });
        E& out = *created;
        core.insertFamilyMember(table, key, std::move(created));
        return out;
    }
    E* findElement(ContainerCore& core, const K& key) const
    {
        auto* table = core.findFamily(id());
        if (!table)
            return nullptr;
        auto& map = static_cast<FamilyTable<K>*>(table)->map;
        auto it = map.find(key);
        return it == map.end() ? nullptr : static_cast<E*>(it->second.get());
    }

private:
    FamilyFn fn_;
};

template <class P>
concept FamilyOfProviders = requires { typename P::FamilyFn; };

// ---- Listeners and selectors ----------------------------------------------------------------

template <class E, class Cb>
class ValueListener final : public ListenerBase {
public:
    using V = typename E::Value;
    explicit ValueListener(Cb cb) : cb_(std::move(cb)) {}

    void prime(const E& el)
    {
        if (!el.error)
            last_ = el.get();
    }
    void fireNow(const E& el)
    {
        if (el.error)
            return;
        V next = el.get();
        cb_(static_cast<const V*>(nullptr), next);
        last_ = std::move(next);
    }
    void deliver(Element& source, Edge& edge) override
    {
        if (source.version == edge.seenVersion)
            return;
        edge.seenVersion = source.version;
        auto& el = static_cast<E&>(source);
        if (el.error)
            return;
        V next = el.get();  // a copy: the callback may replace the source's value
        cb_(last_ ? &*last_ : nullptr, next);
        last_ = std::move(next);
    }

private:
    Cb cb_;
    std::optional<V> last_;
};

template <class S, class Cb>
class SelectListener final : public ListenerBase {
public:
    using E = typename S::ElementType;
    using R = typename S::Value;
    SelectListener(S sel, Cb cb) : sel_(std::move(sel)), cb_(std::move(cb)) {}

    void prime(const E& el)
    {
        if (!el.error)
            last_ = sel_.apply(el.get());
    }
    void fireNow(const E& el)
    {
        if (el.error)
            return;
        R next = sel_.apply(el.get());
        cb_(static_cast<const R*>(nullptr), next);
        last_ = std::move(next);
    }
    void deliver(Element& source, Edge& edge) override
    {
        if (source.version == edge.seenVersion)
            return;
        edge.seenVersion = source.version;
        auto& el = static_cast<E&>(source);
        if (el.error)
            return;
        R next = sel_.apply(el.get());
        if (last_ && *last_ == next)
            return;
        cb_(last_ ? &*last_ : nullptr, next);
        last_ = std::move(next);
    }

private:
    S sel_;
    Cb cb_;
    std::optional<R> last_;
};

template <class S>
class SelectWatch final : public SelectorBase {
public:
    using E = typename S::ElementType;
    using R = typename S::Value;
    explicit SelectWatch(S sel) : sel_(std::move(sel)) {}

    void setLast(R v) { last_ = std::move(v); }
    bool changed(Element& source, Edge& edge) override
    {
        if (source.version == edge.seenVersion)
            return false;
        edge.seenVersion = source.version;
        auto& el = static_cast<E&>(source);
        if (el.error || !last_)
            return true;
        R next = sel_.apply(el.get());
        if (next == *last_)
            return false;
        last_ = std::move(next);
        return true;
    }

private:
    S sel_;
    std::optional<R> last_;
};

// ---- Access (shared by Ref and ProviderContainer) -------------------------------------------

template <class E>
E& prepare(ContainerCore& core, E& el)
{
    core.ensureFresh(el);
    core.noteRead(el);
    return el;
}

template <class H>
decltype(auto) readFrom(ContainerCore& core, const H& h)
{
    return prepare(core, h.element(core)).get();
}
template <class H, class F>
auto readFrom(ContainerCore& core, const Selection<H, F>& s)
{
    return s.apply(prepare(core, s.source().element(core)).get());
}
template <class H>
decltype(auto) readFrom(ContainerCore& core, const NotifierOf<H>& n)
{
    return prepare(core, n.source().element(core)).notifier();
}

template <class H>
decltype(auto) watchFrom(ContainerCore& core, Ref& ref, const H& h)
{
    auto& el = h.element(core);
    core.ensureFresh(el);
    // The edge comes first: a dependent whose build fails on this error is rebuilt when it heals.
    core.addWatch(ref, el, nullptr);
    return el.get();
}
template <class H, class F>
auto watchFrom(ContainerCore& core, Ref& ref, const Selection<H, F>& s)
{
    auto& el = s.source().element(core);
    core.ensureFresh(el);
    auto selector = std::make_unique<SelectWatch<Selection<H, F>>>(s);
    auto* raw = selector.get();
    core.addWatch(ref, el, std::move(selector));
    auto value = s.apply(el.get());
    raw->setLast(value);
    return value;
}

template <class H, class Cb>
std::shared_ptr<Edge> listenTo(ContainerCore& core, Ref* owner, const H& h, Cb&& cb, ListenMode mode)
{
    using E = typename H::ElementType;
    auto& el = h.element(core);
    core.ensureFresh(el);
    auto listener = std::make_unique<ValueListener<E, std::decay_t<Cb>>>(std::forward<Cb>(cb));
    auto* raw = listener.get();
    if (mode == ListenMode::OnChange)
        raw->prime(el);
    auto edge = core.addListen(owner, el, std::move(listener));
    if (mode == ListenMode::FireImmediately)
        raw->fireNow(el);
    return edge;
}
template <class H, class F, class Cb>
std::shared_ptr<Edge> listenTo(ContainerCore& core, Ref* owner, const Selection<H, F>& s, Cb&& cb, ListenMode mode)
{
    using S = Selection<H, F>;
    auto& el = s.source().element(core);
    core.ensureFresh(el);
    auto listener = std::make_unique<SelectListener<S, std::decay_t<Cb>>>(s, std::forward<Cb>(cb));
    auto* raw = listener.get();
    if (mode == ListenMode::OnChange)
        raw->prime(el);
    auto edge = core.addListen(owner, el, std::move(listener));
    if (mode == ListenMode::FireImmediately)
        raw->fireNow(el);
    return edge;
}

template <class H>
void invalidateIn(ContainerCore& core, const H& h)
{
    if constexpr (FamilyOfProviders<H>) {
        if (auto* table = core.findFamily(h.id()))
            core.invalidateAll(*table);
    } else if (auto* el = h.findElement(core)) {
        core.invalidate(*el);
    }
}

template <class H>
bool existsIn(ContainerCore& core, const H& h)
{
    const Element* el = h.findElement(core);
    return el && !el->removed && el->status != Status::Unbuilt;
}

} // namespace detail

// ---- The provider kinds ---------------------------------------------------------------------

// A plain provider: a value computed from other providers (watch) or a service object
// (std::shared_ptr<Service>). read/watch give const T&.
template <class T>
class Provider : public detail::SingleProvider<detail::ValueElement<T>> {
public:
    using detail::SingleProvider<detail::ValueElement<T>>::SingleProvider;
};

// A provider of a notifier object; read/watch give its state, read(p.notifier()) the object.
template <class N>
class NotifierProvider : public detail::SingleProvider<detail::NotifierElement<N>> {
public:
    using detail::SingleProvider<detail::NotifierElement<N>>::SingleProvider;
};

// A value set from outside: read(p.notifier()).set(v). Every set notifies.
template <class T>
class StateProvider : public NotifierProvider<StateController<T>> {
    using Base = NotifierProvider<StateController<T>>;

public:
    StateProvider(const char* name, std::function<T(Ref&)> initial, Lifetime lifetime = Lifetime::KeepAlive)
        : Base(name, wrap(std::move(initial)), lifetime)
    {
    }
    StateProvider(const char* name, T initial, Lifetime lifetime = Lifetime::KeepAlive)
        : Base(name, wrap([v = std::move(initial)](Ref&) { return v; }), lifetime)
    {
    }

    static typename Base::BuildFn wrap(std::function<T(Ref&)> initial)
    {
        return [initial = std::move(initial)](Ref& ref) { return std::make_unique<StateController<T>>(initial(ref)); };
    }
};

// Families: one provider per key (value equality and hash). The key is passed to the builder.
template <class T, class Key>
class ProviderFamily : public detail::FamilyProvider<detail::ValueElement<T>, Key> {
public:
    using detail::FamilyProvider<detail::ValueElement<T>, Key>::FamilyProvider;
};

template <class N, class Key>
class NotifierFamily : public detail::FamilyProvider<detail::NotifierElement<N>, Key> {
public:
    using detail::FamilyProvider<detail::NotifierElement<N>, Key>::FamilyProvider;
};

// ---- Overrides (tests, and the few start-up values) -----------------------------------------

// Replaces a provider's (or a whole family's) build function in one container.
class Override {
public:
    Override(std::size_t providerId, std::shared_ptr<const void> fn) : providerId_(providerId), fn_(std::move(fn)) {}
    std::size_t providerId() const { return providerId_; }
    const std::shared_ptr<const void>& fn() const { return fn_; }

private:
    std::size_t providerId_;
    std::shared_ptr<const void> fn_;
};

template <class P>
Override overrideWith(const P& provider, typename P::OverrideFn fn)
{
    return Override(provider.id(), std::make_shared<const typename P::OverrideFn>(std::move(fn)));
}

template <class T>
Override overrideWithValue(const Provider<T>& provider, T value)
{
    return overrideWith(provider, [v = std::move(value)](Ref&) { return v; });
}

template <class T>
Override overrideWithValue(const StateProvider<T>& provider, T value)
{
    return overrideWith(provider, StateProvider<T>::wrap([v = std::move(value)](Ref&) { return v; }));
}

} // namespace ch
