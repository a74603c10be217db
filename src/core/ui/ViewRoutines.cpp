/*
 * Opens dialogs, sheets, menus, full-screen pages and the settings overlay by calling a method on
 * a registered host item, and feeds the snack bar queue. Sheets and menus go to the host nearest
 * to their context item, the other views to the root host. They all pass through open(), which
 * makes the ViewResult, counts popups in the guard and records the result with its host. Finishing
 * a result undoes that bookkeeping, whether the view closed, could not open or lost its host.
 * Hosts therefore have to be registered before a view can show.
 */
#include "core/ui/ViewRoutines.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <algorithm>

#include "core/theme/AppTheme.h"
#include "core/ui/UiLog.h"

namespace ch {

Q_LOGGING_CATEGORY(lcUi, "corvidhall.ui")

namespace {

const QString kDialog = QStringLiteral("dialog");
const QString kSheet = QStringLiteral("sheet");
const QString kMenu = QStringLiteral("menu");
const QString kFullscreen = QStringLiteral("fullscreen");
const QString kSettings = QStringLiteral("settings");

// A colour, or one of the snack-bar kinds; invalid when neither.
QColor colorOrKind(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    // The kind names are tried before colour parsing. A name that is neither is logged and
    // returned as an invalid colour, which gives the standard snack bar.
    const QString name = value.toString();
    if (name == QLatin1String("success"))
        return QColor::fromRgba(AppTheme::success);
    if (name == QLatin1String("error"))
        return QColor::fromRgba(AppTheme::error);
    if (name == QLatin1String("accent"))
        return QColor::fromRgba(AppTheme::primary);
    if (name.isEmpty() || name == QLatin1String("standard"))
        return {};
    const QColor color = QColor::fromString(name);
    if (!color.isValid())
        qCWarning(lcUi).noquote() << "showAppSnackBar: not a colour:" << name;
    return color;
}

bool isPopupKind(const QString& kind)
{
    // A full-screen view is a page, not a popup: it does not make native views inert.
    return kind != kFullscreen;
}

} // namespace

ViewRoutines::ViewRoutines(QObject* parent)
    : QObject(parent)
{
}

ViewRoutines* ViewRoutines::instance()
{
    // The application owns the object. The QPointer turns null when the application deletes it, so
    // a later call makes a new one instead of returning a dangling pointer.
    static QPointer<ViewRoutines> routines;
    if (!routines)
        routines = new ViewRoutines(QCoreApplication::instance());
    return routines;
}

ViewRoutines* ViewRoutines::create(QQmlEngine*, QJSEngine*)
{
    ViewRoutines* routines = instance();
    // Without this the QML engine would own the singleton it gets from here and delete it,
    // although instance() still hands it out in C++.
    QJSEngine::setObjectOwnership(routines, QJSEngine::CppOwnership);
    return routines;
}

void ViewRoutines::showAppSnackBar(const QString& text, const QJSValue& onTap, const QVariant& color, int durationMs)
{
    SnackBarOptions options;
    if (onTap.isCallable()) {
        options.onTap = [onTap]() mutable {
            const QJSValue outcome = onTap.call();
            // A script error comes back as a value rather than as a C++ exception, so it has to be
            // looked for here.
            if (outcome.isError())
                qCWarning(lcUi).noquote() << "A snack bar action failed:" << outcome.toString();
        };
    }
    options.color = colorOrKind(color);
    // A negative duration becomes 0, which the queue reads as the standard time.
    options.duration = std::chrono::milliseconds(std::max(0, durationMs));
    showAppSnackBar(text, std::move(options));
}

void ViewRoutines::showAppSnackBar(const QString& text, SnackBarOptions options)
{
    // Before the root view exists there is no messenger: the text is dropped.
    if (!hasRootHost())
        return;
    m_snackBars.enqueue(text, std::move(options));
}

ViewResult* ViewRoutines::showAppDialog(const QVariant& component, const QVariantMap& properties,
                                        const QVariant& barrierColor)
{
    Host* host = rootHost();
    QColor barrier = barrierColor.value<QColor>();
    if (!barrier.isValid())
        barrier = QColor::fromRgba(AppTheme::barrierColor);
    return open(host, kDialog, "openDialog", {component, properties, barrier});
}

ViewResult* ViewRoutines::showAppModalBottomSheet(QQuickItem* context, const QVariant& component,
                                                  const QVariantMap& properties, const QVariantMap& options)
{
    return open(nearestHost(context), kSheet, "openSheet", {component, properties, options});
}

ViewResult* ViewRoutines::showAppMenu(QQuickItem* context, const QVariantList& items, const QVariantMap& options)
{
    Host* host = nearestHost(context);
    QVariantMap menuOptions = options;
    // A given position wins over a globalPosition. With neither, the result finishes with no
    // value.
    if (!options.contains(QStringLiteral("position"))) {
        if (!options.contains(QStringLiteral("globalPosition"))) {
            qCWarning(lcUi) << "showAppMenu needs a position or a globalPosition";
            auto* result = new ViewResult(kMenu, this);
            // finish() leaves the callbacks to the event loop, so the caller can still attach one
            // to the result returned here.
            result->finish({});
            return result;
        }
        // The box is the host's overlay, the area the menu opens on.
        QRectF box;
        // For an overlay of 800 × 600 at the origin and a pointer at (100, 50) the position is
        // left 100, top 50, right 699, bottom 549. Without a host the box stays empty, which has
        // no effect, as open() then shows nothing.
        if (host && host->item)
            box = QRectF(host->item->mapToScene(QPointF(0, 0)), host->item->size());
        const RelativeRect position =
            contextMenuPosition(options.value(QStringLiteral("globalPosition")).toPointF(), box);
        menuOptions.insert(QStringLiteral("position"), QVariant::fromValue(position));
    }
    return open(host, kMenu, "openMenu", {items, menuOptions, QVariant()});
}

ViewResult* ViewRoutines::pushFullscreenModal(const QVariant& component, const QVariantMap& properties)
{
    return open(rootHost(), kFullscreen, "openFullscreen", {component, properties, QVariant()});
}

ViewResult* ViewRoutines::showSettingsOverlay(const QVariant& component, const QString& title,
                                              const QVariantMap& properties)
{
    return open(rootHost(), kSettings, "openSettingsOverlay", {component, properties, title});
}

bool ViewRoutines::popRoot(const QVariant& result)
{
    const QList<ViewResult*> views = openRootViews();
    if (views.isEmpty())
        return false;
    // open() appends, so the last entry is the view opened most recently. close() merely asks:
    // true means that a view was asked, not that it has closed.
    views.last()->close(result);
    return true;
}

QList<ViewResult*> ViewRoutines::openRootViews() const
{
    QList<ViewResult*> views;
    if (const Host* host = rootHost()) {
        for (const auto& result : host->open) {
            if (result && !result->isDone())
                views << result;
        }
    }
    return views;
}

void ViewRoutines::registerHost(QQuickItem* host, QQuickItem* scope, bool root)
{
    if (!host)
        return;
    // Registering an item again replaces its entry, and views still open on the old entry finish
    // with no value.
    unregisterHost(host);
    m_hosts.push_back({host, scope, root, {}});
    emit hostsChanged();
}

void ViewRoutines::unregisterHost(QQuickItem* host)
{
    const auto found = std::find_if(m_hosts.begin(), m_hosts.end(), [&](const Host& h) { return h.item == host; });
    if (found == m_hosts.end()) {
        prune();
        return;
    }
    // Finishing a result runs the handler set in open(), which calls prune() and so changes
    // m_hosts and the lists of open views. The list is taken out and the entry erased first, so
    // that the loop below walks a list that nothing else touches.
    const auto open = std::move(found->open);
    m_hosts.erase(found);
    prune();
    // Views still open on a host that goes away end with none.
    for (const auto& result : open) {
        if (result)
            result->finish({});
    }
    // Snack bars need a root host to be drawn; while another one remains, the queue carries on.
    if (!hasRootHost())
        m_snackBars.clear();
    emit hostsChanged();
}

ViewRoutines::Host* ViewRoutines::rootHost()
{
    // Searched from the back, so the root registered last wins and an earlier one takes over when
    // it goes.
    for (auto it = m_hosts.rbegin(); it != m_hosts.rend(); ++it) {
        if (it->root && it->item)
            return &*it;
    }
    return nullptr;
}

const ViewRoutines::Host* ViewRoutines::rootHost() const
{
    return const_cast<ViewRoutines*>(this)->rootHost();
}

ViewRoutines::Host* ViewRoutines::nearestHost(QQuickItem* context)
{
    // The outer loop climbs from the context item, so the innermost scope wins; for the same
    // scope, the host registered last does. A null context, or one outside all scopes, gives the
    // root host.
    for (QQuickItem* item = context; item; item = item->parentItem()) {
        for (auto it = m_hosts.rbegin(); it != m_hosts.rend(); ++it) {
            if (!it->root && it->item && it->scope == item)
                return &*it;
        }
    }
    return rootHost();
}

void ViewRoutines::prune()
{
    // Erasing entries invalidates pointers to them, so a Host pointer must not be used after a
    // call that can lead here.
    std::erase_if(m_hosts, [](const Host& h) { return !h.item; });
    for (auto& host : m_hosts)
        std::erase_if(host.open, [](const QPointer<ViewResult>& r) { return !r || r->isDone(); });
}

QVariant ViewRoutines::resolveComponent(const QVariant& component, Host* host, QObject* owner)
{
    // A ready component passes through unchanged and keeps its owner. A URL or a string is loaded
    // into a new one; a value of another type leaves the URL empty and is refused below.
    if (auto* object = component.value<QObject*>()) {
        if (qobject_cast<QQmlComponent*>(object))
            return QVariant::fromValue(object);
    }
    QUrl url;
    if (component.metaType() == QMetaType::fromType<QUrl>())
        url = component.toUrl();
    else if (component.metaType() == QMetaType::fromType<QString>())
        url = QUrl(component.toString());
    QQmlEngine* engine = host && host->item ? qmlEngine(host->item) : nullptr;
    if (!url.isValid() || !engine) {
        qCWarning(lcUi) << "Not a component:" << component;
        return {};
    }
    // The owner is the view's result, so the component lives as long as that result does, also
    // when loading failed.
    auto* created = new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, owner);
    if (created->isError()) {
        qCWarning(lcUi).noquote() << created->errorString();
        return {};
    }
    return QVariant::fromValue<QObject*>(created);
}

ViewResult* ViewRoutines::open(Host* host, const QString& kind, const char* method, const QVariantList& arguments)
{
    // The result is made before anything can fail, so callers get an object to wait on in all
    // cases, finished at once when nothing opens.
    auto* result = new ViewResult(kind, this);
    if (!host || !host->item) {
        qCWarning(lcUi).noquote() << "No view host for the" << kind << "yet; it finishes at once";
        result->finish({});
        return result;
    }
    QVariantList args = arguments;
    // A menu's first argument is its list of items, not a component to load.
    if (kind != kMenu) {
        args[0] = resolveComponent(args[0], host, result);
        if (!args[0].isValid()) {
            result->finish({});
            return result;
        }
    }

    const bool popup = isPopupKind(kind);
    m_guard.didPush(popup);
    // Connected before the host is called, since the host may finish the result during that call.
    // A result emits finished() once, so the push above is matched by one pop. It already counts
    // as done by then, so prune() takes it off its host's list.
    connect(result, &ViewResult::finished, this, [this, popup] {
        m_guard.didPop(popup);
        prune();
    });
    // Recorded before the call as well, so that a host unregistered while it opens the view still
    // finishes the result.
    host->open.push_back(result);

    // Taken out of the entry because the call may register or unregister hosts; the host pointer
    // is not used after this.
    QQuickItem* item = host->item;
    const bool invoked = QMetaObject::invokeMethod(item, method, Q_ARG(QVariant, QVariant::fromValue<QObject*>(result)),
                                                   Q_ARG(QVariant, args.value(0)), Q_ARG(QVariant, args.value(1)),
                                                   Q_ARG(QVariant, args.value(2)));
    // The host has no method of that name and signature. Finishing the result also takes back the
    // popup count.
    if (!invoked) {
        qCWarning(lcUi) << "The view host cannot open a" << kind;
        result->finish({});
    }
    return result;
}

} // namespace ch
