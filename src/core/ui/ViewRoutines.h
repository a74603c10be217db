#pragma once

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QQuickItem>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/ui/ContextMenuPosition.h"
#include "core/ui/ModalPlatformViewGuard.h"
#include "core/ui/SnackBarQueue.h"
#include "core/ui/ViewResult.h"

class QQmlEngine;
class QJSEngine;


namespace ch {

// The one way to open every kind of transient view: snack bars, dialogs, bottom sheets, popup
// menus, full-screen views and the settings overlay. It is the `Ui` singleton of CorvidHall.Ui
// and, for C++, ViewRoutines::instance().
//
// The views need a host: the root view places one `ViewHost { root: true }` over the window
// (the window's overlay, where dialogs, full-screen views, the settings overlay and snack bars
// open), and a content pane may place a `ViewHost` of its own over itself, which becomes the
// nearest host for bottom sheets and menus opened from views inside it. Without a root host
// snack bars are dropped and views finish at once with none.
//
// `component` is a Component, or the URL of a QML file. Each routine but the snack bar returns
// a ViewResult that finishes with the value the view is closed with (ViewRoute.close(value)
// from inside it); none when it is dismissed.
class ViewRoutines : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Ui)
    QML_SINGLETON
    Q_PROPERTY(ch::SnackBarQueue* snackBars READ snackBars CONSTANT)
    Q_PROPERTY(ch::ModalPlatformViewGuard* guard READ guard CONSTANT)
    Q_PROPERTY(bool hasRootHost READ hasRootHost NOTIFY hostsChanged)
public:
    static ViewRoutines* instance();
    static ViewRoutines* create(QQmlEngine*, QJSEngine*);

    SnackBarQueue* snackBars() { return &m_snackBars; }
    ModalPlatformViewGuard* guard() { return &m_guard; }
    bool hasRootHost() const { return rootHost() != nullptr; }

    // Shows `text` in a snack bar; it waits behind a visible one. `onTap` (a function) makes the
    // whole bar tappable; `color` is a colour or "success", "error" or "accent"; `durationMs`
    // 0 is the standard time.
    Q_INVOKABLE void showAppSnackBar(const QString& text, const QJSValue& onTap = QJSValue(),
                                     const QVariant& color = QVariant(), int durationMs = 0);
    void showAppSnackBar(const QString& text, SnackBarOptions options);

    // A dialog on the root overlay, centred, over a barrier (black at 54 % unless given) that a
    // click or Escape dismisses.
    Q_INVOKABLE ch::ViewResult* showAppDialog(const QVariant& component, const QVariantMap& properties = {},
                                              const QVariant& barrierColor = QVariant());

    // A modal bottom sheet on the host nearest to `context` (null: the root). Options:
    // backgroundColor (0xFF171A21), isScrollControlled (false: at most 9/16 of the height),
    // topRadius (12).
    Q_INVOKABLE ch::ViewResult* showAppModalBottomSheet(QQuickItem* context, const QVariant& component,
                                                        const QVariantMap& properties = {},
                                                        const QVariantMap& options = {});

    // A popup menu on the host nearest to `context`. `items`: { text, value, enabled?, color?,
    // icon? (a code point of the icon font), dotColor? (a status dot) }, or { divider: true } for a
    // 16 px divider.
    // Options: color (0xFF262B36), and either position (a relativeRect or { left, top, right,
    // bottom } within the host) or globalPosition (a point in window coordinates). Finishes with
    // the chosen item's value, none when dismissed.
    Q_INVOKABLE ch::ViewResult* showAppMenu(QQuickItem* context, const QVariantList& items,
                                            const QVariantMap& options = {});

    Q_INVOKABLE ch::RelativeRect contextMenuPosition(QPointF globalPosition, const QRectF& box) const
    {
        return ch::contextMenuPosition(globalPosition, box);
    }

    // A full-screen view on the root overlay (a ModalScaffold or a view with its own frame).
    Q_INVOKABLE ch::ViewResult* pushFullscreenModal(const QVariant& component, const QVariantMap& properties = {});

    // The settings overlay around `component`, with `title` in its chrome bar.
    Q_INVOKABLE ch::ViewResult* showSettingsOverlay(const QVariant& component, const QString& title,
                                                    const QVariantMap& properties = {});

    // Closes the topmost view of the root host with `result`; false when none is open.
    Q_INVOKABLE bool popRoot(const QVariant& result = QVariant());

    // Views open on the root host, bottom first.
    QList<ViewResult*> openRootViews() const;

    // For ViewHost.
    Q_INVOKABLE void registerHost(QQuickItem* host, QQuickItem* scope, bool root);
    Q_INVOKABLE void unregisterHost(QQuickItem* host);

signals:
    void hostsChanged();

private:
    struct Host {
        QPointer<QQuickItem> item;
        QPointer<QQuickItem> scope;
        bool root = false;
        std::vector<QPointer<ViewResult>> open;
    };

    explicit ViewRoutines(QObject* parent = nullptr);

    Host* rootHost();
    const Host* rootHost() const;
    Host* nearestHost(QQuickItem* context);
    void prune();
    // Makes the result, counts it when it is a popup, and asks `host` to show it; finishes it at
    // once when there is no host or the host cannot show it.
    ViewResult* open(Host* host, const QString& kind, const char* method, const QVariantList& arguments);
    QVariant resolveComponent(const QVariant& component, Host* host, QObject* owner);

    SnackBarQueue m_snackBars;
    ModalPlatformViewGuard m_guard;
    std::vector<Host> m_hosts;
};

} // namespace ch
