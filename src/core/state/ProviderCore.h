#pragma once

// The machinery under ProviderContainer: elements (one per provider, or per family key, in a
// container), the dependency edges between them and the change propagation. Nothing here is
// meant to be used directly; include "core/state/ProviderContainer.h".
//
// Propagation in short. Every element has a version that grows when its value changes (each
// replacement of a notifier's state; a rebuilt computed value that differs by ==; an
// invalidation). A change marks the direct dependents "check" and theirs too, at once, so that a
// read anywhere is never stale: reading a "check" element first brings its dependencies up to
// date and rebuilds it only if one of them really changed (for a selection: if the selected part
// changed). Listener callbacks are not called during the change; the elements that have
// listeners are queued and a microtask brings them up to date and calls their listeners, after
// the mutating operation has finished.

#include "core/state/AliveToken.h"
#include "core/state/Subscription.h"

#include <QHash>
#include <QPointer>

#include <concepts>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace ch {

class Ref;
class ProviderContainer;

// Whether an unused provider stays (KeepAlive) or is disposed once nothing watches or listens to
// it any more, at the end of the current event (AutoDispose).
enum class Lifetime { KeepAlive, AutoDispose };
inline constexpr Lifetime KeepAlive = Lifetime::KeepAlive;
inline constexpr Lifetime AutoDispose = Lifetime::AutoDispose;

enum class ListenMode { OnChange, FireImmediately };
inline constexpr ListenMode FireImmediately = ListenMode::FireImmediately;

namespace detail {

class ContainerCore;
struct Element;
struct Edge;

// ---- Provider identity ----------------------------------------------------------------------

class ProviderBase {
public:
    ProviderBase(const char* name, Lifetime lifetime);
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    const char* name() const { return name_; }
    Lifetime lifetime() const { return lifetime_; }
    bool isAutoDispose() const { return lifetime_ == Lifetime::AutoDispose; }
    std::size_t id() const { return id_; }

private:
    const char* name_;
    Lifetime lifetime_;
    std::size_t id_;
};

// ---- Hashing of family keys -----------------------------------------------------------------

template <class T, template <class...> class Tmpl>
inline constexpr bool isSpecialization = false;
template <template <class...> class Tmpl, class... A>
inline constexpr bool isSpecialization<Tmpl<A...>, Tmpl> = true;

inline std::size_t hashCombine(std::size_t h, std::size_t v)
{
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

template <class K>
std::size_t hashKey(const K& k)
{
    if constexpr (isSpecialization<K, std::tuple> || isSpecialization<K, std::pair>) {
        std::size_t h = 0;
        std::apply([&](const auto&... parts) { ((h = hashCombine(h, hashKey(parts))), ...); }, k);
        return h;
    } else if constexpr (isSpecialization<K, std::optional>) {
        return k ? hashCombine(1, hashKey(*k)) : 0;
    } else if constexpr (isSpecialization<K, std::variant>) {
        return std::visit([&](const auto& alt) { return hashCombine(k.index(), hashKey(alt)); }, k);
    } else if constexpr (requires { { qHash(k, std::size_t{0}) } -> std::convertible_to<std::size_t>; }) {
        return qHash(k, std::size_t{0});
    } else {
        return std::hash<K>{}(k);
    }
}

template <class K>
struct KeyHasher {
    std::size_t operator()(const K& k) const { return hashKey(k); }
};

template <class T>
bool valuesEqual(const T& a, const T& b)
{
    if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return false;  // not comparable: every rebuild counts as a change
}

// ---- Elements and edges ---------------------------------------------------------------------

enum class Status : std::uint8_t {
    Unbuilt,   // no instance: never built, invalidated, or disposed
    Building,  // its build function is running
    Clean,     // up to date
    Check,     // a dependency (maybe indirect) changed; checked, and rebuilt if needed, before use
};

struct SelectorBase {
    virtual ~SelectorBase() = default;
    // Whether the selected part of `source` changed since the edge last looked.
    virtual bool changed(Element& source, Edge& edge) = 0;
};

struct ListenerBase {
    virtual ~ListenerBase() = default;
    // Calls the callback when the source changed since the edge last delivered.
    virtual void deliver(Element& source, Edge& edge) = 0;
};

// One dependency: a watch (dependent set) or a listen (listener set) on `source`.
struct Edge {
    Element* source = nullptr;
    Element* dependent = nullptr;  // the watching element, for watch edges
    Element* owner = nullptr;      // the element whose build made this edge; null for outside listeners
    std::uint64_t seenVersion = 0;
    std::unique_ptr<SelectorBase> selector;
    std::unique_ptr<ListenerBase> listener;
    bool active = true;
};

// What one build of an element owns; disposed as a whole before the next build.
struct Instance {
    std::shared_ptr<Ref> ref;  // declared first: destroyed last, after the value
    AliveFlag alive;
    std::vector<std::function<void()>> disposeCallbacks;
    std::vector<std::shared_ptr<Edge>> ownedEdges;
    std::vector<Subscription> ownedSubscriptions;
    std::shared_ptr<void> retired;  // the value of this build once replaced; destroyed first
};

struct Element : std::enable_shared_from_this<Element> {
    Element(ContainerCore& c, const ProviderBase& p) : core(c), provider(p) {}
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    virtual ~Element() = default;

    // Runs the build function and stores its result (or its exception in `error`). Moves the
    // previous value into `retired` so that it can be destroyed later. Returns whether the value
    // changed. Must not throw.
    virtual bool build(Ref& ref, std::shared_ptr<void>& retired) = 0;
    // Moves the current value out (for deferred destruction).
    virtual std::shared_ptr<void> takeValue() = 0;
    // Called first when the current instance is disposed.
    virtual void willDispose() {}

    void rethrowIfError() const
    {
        if (error)
            std::rethrow_exception(error);
    }

    ContainerCore& core;
    const ProviderBase& provider;
    Status status = Status::Unbuilt;
    bool recheck = false;  // a dependency changed while building
    bool removed = false;
    bool queued = false;
    bool disposeCheckPending = false;
    std::uint64_t version = 0;
    int listenerCount = 0;
    std::shared_ptr<Instance> instance;
    std::vector<std::shared_ptr<Edge>> dependents;
    std::exception_ptr error;
    std::function<void()> unregister;  // removes it from its container's table
};

struct FamilyTableBase {
    virtual ~FamilyTableBase() = default;
    virtual std::vector<std::shared_ptr<Element>> elements() const = 0;
};

template <class Key>
struct FamilyTable final : FamilyTableBase {
    std::unordered_map<Key, std::shared_ptr<Element>, KeyHasher<Key>> map;
    std::vector<std::shared_ptr<Element>> elements() const override
    {
        std::vector<std::shared_ptr<Element>> out;
        out.reserve(map.size());
        for (const auto& [k, e] : map)
            out.push_back(e);
        return out;
    }
};

// ---- The container's state ------------------------------------------------------------------

class ContainerCore : public std::enable_shared_from_this<ContainerCore> {
public:
    explicit ContainerCore(ProviderContainer& owner);
    ~ContainerCore();
    ContainerCore(const ContainerCore&) = delete;
    ContainerCore& operator=(const ContainerCore&) = delete;

    ProviderContainer& owner() const { return owner_; }
    void shutdown();
    bool shuttingDown() const { return shuttingDown_; }

    // Tables
    Element* findSingle(std::size_t id) const { return id < singles_.size() ? singles_[id].get() : nullptr; }
    void insertSingle(std::size_t id, std::shared_ptr<Element> element);
    FamilyTableBase* findFamily(std::size_t id) const;
    template <class Key>
    FamilyTable<Key>& familyTable(std::size_t id)
    {
        if (auto* t = findFamily(id))
            return static_cast<FamilyTable<Key>&>(*t);
        auto table = std::make_unique<FamilyTable<Key>>();
        auto& ref = *table;
        families_.emplace(id, std::move(table));
        return ref;
    }
    template <class Key>
    void insertFamilyMember(FamilyTable<Key>& table, const Key& key, std::shared_ptr<Element> element)
    {
        checkCanCreate(*element);
        element->unregister = [t = &table, key] { t->map.erase(key); };
        table.map.emplace(key, std::move(element));
    }

    // Overrides
    void setOverride(std::size_t providerId, std::shared_ptr<const void> fn);
    const void* overrideFor(std::size_t providerId) const
    {
        if (overrides_.empty())
            return nullptr;
        const auto it = overrides_.find(providerId);
        return it == overrides_.end() ? nullptr : it->second.get();
    }

    // Graph
    void ensureFresh(Element& e)
    {
        if (e.status != Status::Clean)
            refresh(e);
    }
    void noteRead(Element& e)
    {
        if (e.provider.isAutoDispose() && e.dependents.empty())
            scheduleDisposeCheck(e);
    }
    std::shared_ptr<Edge> addWatch(Ref& dependent, Element& source, std::unique_ptr<SelectorBase> selector);
    std::shared_ptr<Edge> addListen(Ref* owner, Element& source, std::unique_ptr<ListenerBase> listener);
    Subscription externalSubscription(std::shared_ptr<Edge> edge);
    void detach(Edge& edge);
    void markChanged(Element& e);
    void invalidate(Element& e);
    void invalidateAll(FamilyTableBase& table);

private:
    void refresh(Element& e);
    void rebuild(Element& e);
    void markCheck(Element& e);
    void enqueue(Element& e);
    void flush();
    void scheduleDisposeCheck(Element& e);
    void disposeCheck(Element& e);
    void disposeInstance(Element& e, Instance& inst);
    void retireInstance(Element& e, bool keepDependentsInformed);
    void removeElement(Element& e);
    void bury(std::shared_ptr<Instance> inst);
    void checkCanCreate(const Element& e) const;
    bool edgeChanged(Edge& edge);
    std::vector<std::shared_ptr<Element>> allElements() const;

    friend class ::ch::Ref;
    ProviderContainer& owner_;
    std::vector<std::shared_ptr<Element>> singles_;
    std::unordered_map<std::size_t, std::unique_ptr<FamilyTableBase>> families_;
    std::unordered_map<std::size_t, std::shared_ptr<const void>> overrides_;
    std::deque<std::shared_ptr<Element>> flushQueue_;
    std::unique_ptr<QObject> reaper_;  // parent of the tombs awaiting deletion
    QPointer<QObject> openTomb_;       // the tomb that takes what is disposed now
    bool flushScheduled_ = false;
    bool shuttingDown_ = false;
};

} // namespace detail
} // namespace ch
