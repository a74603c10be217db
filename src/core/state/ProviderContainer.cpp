/*
 * Runs a dependency graph in which elements hold built values and edges record who watches or
 * listens to whom. A change raises an element's version and marks the elements downstream Check
 * without rebuilding them. refresh() later rebuilds a Check element only if a source it watches
 * really changed, and a microtask flush drives this for elements with listeners. Disposal tears an
 * instance down at once but, outside shutdown, leaves its deletion to the event loop. Edges hold
 * raw pointers to their elements, so they must be detached or made inactive before those elements
 * go.
 */
#include "core/state/ProviderContainer.h"

#include "core/state/Microtask.h"

#include <QLoggingCategory>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace ch {
namespace {
Q_LOGGING_CATEGORY(lcState, "ch.state")

ProviderContainer* appContainer = nullptr;

// Holds disposed instances until the event loop deletes them: a method of a disposed notifier
// may still be running further up the stack. One tomb collects what one event disposes.
class Tomb final : public QObject {
public:
    explicit Tomb(QObject* parent) : QObject(parent) {}
    void add(std::shared_ptr<detail::Instance> inst) { instances_.push_back(std::move(inst)); }

private:
    std::vector<std::shared_ptr<detail::Instance>> instances_;
};

// Logs whatever f throws and returns normally, so one failing callback does not stop the teardown
// or delivery steps that follow it.
template <class F>
void guarded(const char* what, const char* provider, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        qCWarning(lcState).noquote() << "[state]" << what << "of" << provider << "threw:" << e.what();
    } catch (...) {
        qCWarning(lcState).noquote() << "[state]" << what << "of" << provider << "threw";
    }
}
} // namespace

namespace detail {

// ---- ProviderBase ---------------------------------------------------------------------------

ProviderBase::ProviderBase(const char* name, Lifetime lifetime) : name_(name), lifetime_(lifetime)
{
    static std::atomic<std::size_t> next{0};
    id_ = next.fetch_add(1);
}

// ---- ContainerCore: tables ------------------------------------------------------------------

ContainerCore::ContainerCore(ProviderContainer& owner) : owner_(owner), reaper_(std::make_unique<QObject>()) {}

ContainerCore::~ContainerCore()
{
    if (!shuttingDown_)
        shutdown();
}

void ContainerCore::checkCanCreate(const Element& e) const
{
    if (shuttingDown_)
        throw std::logic_error(std::string("[state] ") + e.provider.name() + " used while its container is being destroyed");
}

void ContainerCore::insertSingle(std::size_t id, std::shared_ptr<Element> element)
{
    checkCanCreate(*element);
    // The id is the index: inserting id 5 into an empty table makes 6 slots, and 0 to 4 stay null
    // until used. Removal only resets a slot, so allElements() has to skip nulls.
    if (singles_.size() <= id)
        singles_.resize(id + 1);
    element->unregister = [this, id] { singles_[id].reset(); };
    singles_[id] = std::move(element);
}

FamilyTableBase* ContainerCore::findFamily(std::size_t id) const
{
    const auto it = families_.find(id);
    return it == families_.end() ? nullptr : it->second.get();
}

std::vector<std::shared_ptr<Element>> ContainerCore::allElements() const
{
    std::vector<std::shared_ptr<Element>> out;
    for (const auto& e : singles_) {
        if (e)
            out.push_back(e);
    }
    for (const auto& [id, table] : families_) {
        auto members = table->elements();
        out.insert(out.end(), members.begin(), members.end());
    }
    return out;
}

void ContainerCore::setOverride(std::size_t providerId, std::shared_ptr<const void> fn)
{
    // Stored before the invalidations below, so that a rebuild they lead to already finds the new
    // function in the table.
    overrides_[providerId] = std::move(fn);
    if (Element* e = findSingle(providerId))
        invalidate(*e);
    if (FamilyTableBase* t = findFamily(providerId))
        invalidateAll(*t);
}

// ---- ContainerCore: edges -------------------------------------------------------------------

std::shared_ptr<Edge> ContainerCore::addWatch(Ref& dependent, Element& source, std::unique_ptr<SelectorBase> selector)
{
    auto edge = std::make_shared<Edge>();
    edge->source = &source;
    edge->dependent = dependent.element_;
    edge->owner = dependent.element_;
    edge->seenVersion = source.version;
    edge->selector = std::move(selector);
    source.dependents.push_back(edge);
    dependent.instance_->ownedEdges.push_back(edge);
    return edge;
}

// A listen edge has no dependent, so a change of the source does not mark the owner stale; it
// raises listenerCount instead, which is what gets the source queued for a flush. The owner is
// null for a listener outside the graph, and such an edge does not hold up the order of shutdown.
std::shared_ptr<Edge> ContainerCore::addListen(Ref* owner, Element& source, std::unique_ptr<ListenerBase> listener)
{
    auto edge = std::make_shared<Edge>();
    edge->source = &source;
    edge->owner = owner ? owner->element_ : nullptr;
    edge->seenVersion = source.version;
    edge->listener = std::move(listener);
    source.dependents.push_back(edge);
    ++source.listenerCount;
    if (owner)
        owner->instance_->ownedEdges.push_back(edge);
    return edge;
}

Subscription ContainerCore::externalSubscription(std::shared_ptr<Edge> edge)
{
    // Both pointers are weak, so the subscription keeps neither the core nor the edge alive, and
    // cancelling it after either has gone does nothing.
    return Subscription([weakCore = weak_from_this(), weakEdge = std::weak_ptr<Edge>(edge)] {
        auto core = weakCore.lock();
        auto e = weakEdge.lock();
        if (core && e)
            core->detach(*e);
    });
}

void ContainerCore::detach(Edge& edge)
{
    // The caller must hold its own shared pointer to the edge, since the erase below drops the
    // source's reference and the edge is still read afterwards. Testing active first makes a
    // second detach a no-op, so listenerCount falls once per edge.
    if (!edge.active)
        return;
    edge.active = false;
    Element& source = *edge.source;
    auto& deps = source.dependents;
    deps.erase(std::remove_if(deps.begin(), deps.end(), [&](const std::shared_ptr<Edge>& p) { return p.get() == &edge; }),
               deps.end());
    if (edge.listener)
        --source.listenerCount;
    if (source.provider.isAutoDispose() && deps.empty())
        scheduleDisposeCheck(source);
}

bool ContainerCore::edgeChanged(Edge& edge)
{
    // Without a selector the versions decide: an edge that saw version 3 reports a change once the
    // source is at 4, but not after a rebuild that reported no change and left it at 3.
    if (edge.selector)
        return edge.selector->changed(*edge.source, edge);
    return edge.source->version != edge.seenVersion;
}

// ---- ContainerCore: propagation -------------------------------------------------------------

void ContainerCore::markChanged(Element& e)
{
    ++e.version;
    if (e.listenerCount > 0)
        enqueue(e);
    // Marking runs no outside code, so the list cannot change meanwhile.
    for (const auto& edge : e.dependents) {
        if (edge->active && edge->dependent)
            markCheck(*edge->dependent);
    }
}

void ContainerCore::markCheck(Element& e)
{
    // rebuild() sets the status itself when the build ends, so a mark made now would be lost. The
    // flag makes it end in Check instead of Clean, and the next refresh looks at the sources
    // again.
    if (e.status == Status::Building) {
        e.recheck = true;
        return;
    }
    if (e.status != Status::Clean)
        return;  // already marked, and so are its dependents
    e.status = Status::Check;
    if (e.listenerCount > 0)
        enqueue(e);
    for (const auto& edge : e.dependents) {
        if (edge->active && edge->dependent)
            markCheck(*edge->dependent);
    }
}

void ContainerCore::enqueue(Element& e)
{
    if (e.queued)
        return;
    e.queued = true;
    flushQueue_.push_back(e.shared_from_this());
    if (!flushScheduled_) {
        flushScheduled_ = true;
        scheduleMicrotask([weak = weak_from_this()] {
            if (auto core = weak.lock())
                core->flush();
        });
    }
}

void ContainerCore::flush()
{
    // Cleared first, so an element queued by a listener may schedule another flush; the loop below
    // normally reaches that element already, and the extra flush finds nothing left.
    flushScheduled_ = false;
    while (!flushQueue_.empty() && !shuttingDown_) {
        std::shared_ptr<Element> e = std::move(flushQueue_.front());
        flushQueue_.pop_front();
        e->queued = false;
        if (e->removed)
            continue;
        guarded("refresh", e->provider.name(), [&] { ensureFresh(*e); });
        // A copy, because a listener may add or cancel edges of this element. The copy keeps
        // cancelled edges alive, the active test skips them, and edges added meanwhile are not
        // visited in this pass.
        const auto edges = e->dependents;
        for (const auto& edge : edges) {
            // A listener may invalidate the element (or make it stale): its value is then gone,
            // and the change has queued the element again for the listeners still waiting.
            if (e->removed || e->status != Status::Clean)
                break;
            if (edge->active && edge->listener)
                guarded("a listener", e->provider.name(), [&] { edge->listener->deliver(*e, *edge); });
        }
    }
}

// With C watching B and B watching A, both without selectors, a change of A leaves B and C in
// Check. Refreshing C refreshes B first, which rebuilds because A's version moved; if that build
// reports no change, B keeps its version and C returns to Clean without a rebuild. An Unbuilt
// element goes straight to rebuild().
void ContainerCore::refresh(Element& e)
{
    if (e.status == Status::Building)
        throw std::logic_error(std::string("[state] cyclic dependency: ") + e.provider.name() + " depends on itself");
    if (e.status == Status::Check) {
        const std::shared_ptr<Instance> inst = e.instance;
        bool changed = false;
        if (inst) {
            // By index: bringing a dependency up to date never adds edges to this instance.
            for (std::size_t i = 0; i < inst->ownedEdges.size(); ++i) {
                const std::shared_ptr<Edge> edge = inst->ownedEdges[i];
                if (!edge->active || edge->dependent != &e)
                    continue;
                ensureFresh(*edge->source);
                // A different instance means that refreshing the source led to this element being
                // rebuilt or invalidated meanwhile, so the edges being walked are no longer its
                // own. If it came out Clean, the test after the loop avoids a second rebuild.
                if (e.instance != inst || edgeChanged(*edge)) {
                    changed = true;
                    break;
                }
            }
        }
        if (!changed && e.status == Status::Check) {
            e.status = Status::Clean;
            return;
        }
        if (e.status == Status::Clean)
            return;
    }
    rebuild(e);
}

void ContainerCore::rebuild(Element& e)
{
    checkCanCreate(e);
    // Disposal and the build run outside code that could remove the element from its table; this
    // reference keeps it alive until the end.
    const auto keep = e.shared_from_this();
    std::shared_ptr<Instance> old = std::move(e.instance);
    e.instance.reset();
    if (old)
        disposeInstance(e, *old);

    auto inst = std::make_shared<Instance>();
    inst->ref.reset(new Ref(*this, e, *inst));
    e.instance = inst;
    e.status = Status::Building;
    e.recheck = false;
    std::shared_ptr<void> retired;
    const bool changed = e.build(*inst->ref, retired);
    e.status = e.recheck ? Status::Check : Status::Clean;
    e.recheck = false;

    // A replaced value can exist without an old instance. An empty instance then carries it to the
    // tomb, so that references to the value handed out earlier outlast this call.
    if (!old && retired) {
        old = std::make_shared<Instance>();
    }
    if (old) {
        old->retired = std::move(retired);
        bury(std::move(old));
    }
    if (changed)
        markChanged(e);
    // markCheck() returned early during the build and queued nothing, so listeners would miss the
    // change that set recheck unless the element is queued here.
    if (e.status == Status::Check && e.listenerCount > 0)
        enqueue(e);
}

// ---- ContainerCore: disposal ----------------------------------------------------------------

void ContainerCore::disposeInstance(Element& e, Instance& inst)
{
    // Marked first, so that code run by the steps below meets a disposed Ref: own() cancels at
    // once and onDispose() runs its function immediately, rather than adding to lists being
    // emptied. For the same reason each list is moved to a local before it is walked.
    inst.ref->markDisposed();
    guarded("dispose", e.provider.name(), [&] { e.willDispose(); });
    inst.alive.kill();
    auto callbacks = std::move(inst.disposeCallbacks);
    inst.disposeCallbacks.clear();
    for (auto& cb : callbacks)
        guarded("a dispose callback", e.provider.name(), cb);
    auto subs = std::move(inst.ownedSubscriptions);
    inst.ownedSubscriptions.clear();
    for (auto& s : subs)
        s.cancel();
    auto edges = std::move(inst.ownedEdges);
    inst.ownedEdges.clear();
    for (auto& edge : edges)
        detach(*edge);
}

// Disposes the current instance and drops the value, leaving the element unbuilt.
void ContainerCore::retireInstance(Element& e, bool keepDependentsInformed)
{
    std::shared_ptr<Instance> old = std::move(e.instance);
    e.instance.reset();
    if (old)
        disposeInstance(e, *old);
    if (auto value = e.takeValue()) {
        if (!old)
            old = std::make_shared<Instance>();
        old->retired = std::move(value);
    }
    e.error = nullptr;
    e.status = Status::Unbuilt;
    if (old)
        bury(std::move(old));
    // Raises the version, so that a watcher without a selector sees the dropped value as a change
    // and rebuilds at its next refresh.
    if (keepDependentsInformed)
        markChanged(e);
}

void ContainerCore::invalidate(Element& e)
{
    if (e.removed || shuttingDown_)
        return;
    if (e.status == Status::Building) {
        qCWarning(lcState).noquote() << "[state] invalidate of" << e.provider.name() << "during its own build ignored";
        return;
    }
    if (e.status == Status::Unbuilt)
        return;
    const auto keep = e.shared_from_this();
    retireInstance(e, true);
    // With no dependents there is no detach to come that would trigger the check, so it is
    // scheduled here.
    if (e.provider.isAutoDispose() && e.dependents.empty())
        scheduleDisposeCheck(e);
}

void ContainerCore::invalidateAll(FamilyTableBase& table)
{
    for (const auto& e : table.elements())
        invalidate(*e);
}

void ContainerCore::scheduleDisposeCheck(Element& e)
{
    if (e.disposeCheckPending || e.removed || shuttingDown_)
        return;
    e.disposeCheckPending = true;
    scheduleMicrotask([weakCore = weak_from_this(), weak = std::weak_ptr<Element>(e.shared_from_this())] {
        auto core = weakCore.lock();
        auto el = weak.lock();
        if (core && el)
            core->disposeCheck(*el);
    });
}

void ContainerCore::disposeCheck(Element& e)
{
    // The conditions are tested again because things may have changed since scheduling: a rebuild
    // detaches its old edges first, which can leave a source without dependents, and then often
    // watches the same source again before this microtask runs.
    e.disposeCheckPending = false;
    if (e.removed || shuttingDown_ || !e.provider.isAutoDispose() || !e.dependents.empty()
        || e.status == Status::Building)
        return;
    removeElement(e);
}

void ContainerCore::removeElement(Element& e)
{
    // unregister() may drop the table's reference, which could be the last one; without this the
    // element could be destroyed while its own function is running.
    const auto keep = e.shared_from_this();
    retireInstance(e, false);
    e.removed = true;
    if (auto unregister = std::move(e.unregister)) {
        e.unregister = nullptr;
        unregister();
    }
}

void ContainerCore::bury(std::shared_ptr<Instance> inst)
{
    if (!reaper_)
        return;  // shutting down: the instance goes now
    if (!openTomb_) {
        auto* tomb = new Tomb(reaper_.get());
        // Requested as soon as the tomb exists, yet carried out only by the event loop, so
        // instances disposed later in the same event can still be added.
        tomb->deleteLater();
        openTomb_ = tomb;
        // One tomb per event, so that each one's deferred deletion belongs to the event loop
        // level at which its instances were disposed.
        scheduleMicrotask([weak = weak_from_this()] {
            if (auto core = weak.lock())
                core->openTomb_ = nullptr;
        });
    }
    static_cast<Tomb*>(openTomb_.data())->add(std::move(inst));
}

void ContainerCore::shutdown()
{
    if (shuttingDown_)
        return;
    // Set before anything is removed: from here on creating or rebuilding an element throws, and
    // invalidations and dispose checks return at once, so teardown code cannot bring elements
    // back.
    shuttingDown_ = true;
    flushQueue_.clear();
    // These references keep the elements alive to the end of the function, although removal takes
    // them out of their tables while edges still point at them.
    const auto all = allElements();
    // Dependents first: an element goes once no other live element watches or listens to it.
    auto pending = all;
    while (!pending.empty()) {
        bool progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            Element& e = **it;
            // If B watches A, A's edge has the live owner B, so A is passed over until B is
            // removed, which also detaches that edge. A then goes later in this pass or in the
            // next one.
            const bool needed = std::any_of(e.dependents.begin(), e.dependents.end(), [](const std::shared_ptr<Edge>& edge) {
                return edge->active && edge->owner && !edge->owner->removed;
            });
            if (needed) {
                ++it;
                continue;
            }
            removeElement(e);
            it = pending.erase(it);
            progress = true;
        }
        if (!progress) {
            // Cannot happen without a cycle; dispose the rest in any order.
            for (auto& e : pending)
                removeElement(*e);
            pending.clear();
        }
    }
    // Edges still listed here would otherwise let a late cancel reach the raw source pointer; once
    // inactive, detach() returns before using it.
    for (const auto& e : all) {
        for (auto& edge : e->dependents)
            edge->active = false;
    }
    // Deletes every disposed instance (and its notifier) still waiting for the event loop.
    reaper_.reset();
    singles_.clear();
    families_.clear();
}

} // namespace detail

// ---- Ref ------------------------------------------------------------------------------------

Ref::Ref(detail::ContainerCore& core, detail::Element& element, detail::Instance& instance)
    : core_(&core), weakCore_(core.weak_from_this()), element_(&element), instance_(&instance),
      token_(instance.alive.token()), providerName_(element.provider.name())
{
}

void Ref::markDisposed()
{
    // The pointers lead to objects that may go before this Ref does, so the members test disposed_
    // before following them. liveCore() then switches from the raw core pointer to the weak one.
    disposed_ = true;
    element_ = nullptr;
    instance_ = nullptr;
}

detail::ContainerCore& Ref::liveCore() const
{
    if (!disposed_)
        return *core_;
    if (auto core = weakCore_.lock())
        return *core;
    throw std::logic_error(std::string("[state] ") + providerName_ + ": its container is gone");
}

void Ref::invalidateSelf()
{
    if (!disposed_)
        core_->invalidate(*element_);
}

void Ref::onDispose(std::function<void()> fn)
{
    if (!fn)
        return;
    if (disposed_) {
        guarded("a dispose callback", providerName_, fn);
        return;
    }
    instance_->disposeCallbacks.push_back(std::move(fn));
}

void Ref::own(Subscription subscription)
{
    if (disposed_) {
        subscription.cancel();
        return;
    }
    instance_->ownedSubscriptions.push_back(std::move(subscription));
}

AliveToken Ref::aliveToken() const
{
    // Copied from the instance at construction, so it can still be asked for, and reads as
    // expired, after instance_ has been cleared.
    return token_;
}

ProviderContainer& Ref::container() const
{
    return liveCore().owner();
}

// ---- ProviderContainer ----------------------------------------------------------------------

ProviderContainer::ProviderContainer() : core_(std::make_shared<detail::ContainerCore>(*this)) {}

ProviderContainer::ProviderContainer(const std::vector<Override>& overrides) : ProviderContainer()
{
    for (const auto& o : overrides)
        core_->setOverride(o.providerId(), o.fn());
}

ProviderContainer::~ProviderContainer()
{
    alive_.kill();
    // Cleared before the shutdown, so that dispose callbacks already see hasApp() as false instead
    // of getting a container that is half destroyed.
    if (appContainer == this)
        appContainer = nullptr;
    // Called explicitly because a shared pointer held elsewhere could keep the core alive longer,
    // while the core refers back to this container.
    core_->shutdown();
}

void ProviderContainer::addOverride(const Override& o)
{
    core_->setOverride(o.providerId(), o.fn());
}

ProviderContainer& ProviderContainer::app()
{
    if (!appContainer)
        qFatal("[state] ProviderContainer::app() used before start-up set it");
    return *appContainer;
}

bool ProviderContainer::hasApp()
{
    return appContainer != nullptr;
}

void ProviderContainer::setApp(ProviderContainer* container)
{
    appContainer = container;
}

} // namespace ch
