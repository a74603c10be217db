#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace ch {

// Counts the popups (dialogs, menus, bottom sheets, the settings overlay) that lie over the
// views, so that embedded native views stop taking pointer input while one is open. The view
// routines report every popup they open and close; a navigator reports its routes the same way.
// The count starts at 0 and never falls below 0 (a guard installed late may see more closes than
// opens). setPlatformViewsInert(true) runs when the count leaves 0, (false) when it returns to 0;
// on the desktop the default hook does nothing.
class ModalPlatformViewGuard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The view routines own the guard")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool inert READ isInert NOTIFY inertChanged)
public:
    using InertHook = std::function<void(bool inert)>;

    explicit ModalPlatformViewGuard(QObject* parent = nullptr);

    int count() const { return m_count; }
    bool isInert() const { return m_count > 0; }

    // Replaces the hook (null restores the no-op).
    void setPlatformViewsInertHook(InertHook hook);

    // Navigator events; `popup` tells whether the route is a popup.
    void didPush(bool popup);
    void didPop(bool popup);
    void didRemove(bool popup);
    void didReplace(bool oldWasPopup, bool newIsPopup);

signals:
    void countChanged();
    void inertChanged(bool inert);

private:
    void setCount(int next);

    int m_count = 0;
    InertHook m_hook;
};

} // namespace ch
