#pragma once

#include "platform/tray/TrayDBusTypes.h"

#include <QDBusObjectPath>
#include <QObject>

#include <functional>

namespace ch {

// The tray item as the tray host reads it ("org.kde.StatusNotifierItem" at "/StatusNotifierItem"):
// the icon as pixmaps, the title, the tooltip, the status and the path of its menu. A primary
// click arrives as Activate; the menu itself is drawn by the host from the exported menu.
class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ emptyText)
    Q_PROPERTY(QString IconName READ emptyText)
    Q_PROPERTY(ch::TrayPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyText)
    Q_PROPERTY(ch::TrayPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyText)
    Q_PROPERTY(ch::TrayPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ emptyText)
    Q_PROPERTY(ch::TrayToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    static inline const QString kPath = QStringLiteral("/StatusNotifierItem");
    static inline const QString kMenuPath = QStringLiteral("/MenuBar");

    explicit StatusNotifierItem(std::function<void()> onActivate, QObject* parent = nullptr);

    void setTitle(const QString& title);
    void setIcon(const TrayPixmaps& pixmaps);
    void setToolTipText(const QString& text);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("corvidhall"); }
    QString title() const { return title_; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString emptyText() const { return {}; }
    TrayPixmaps iconPixmap() const { return pixmaps_; }
    TrayPixmaps noPixmaps() const { return {}; }
    TrayToolTip toolTip() const { return {QString(), {}, toolTip_, QString()}; }
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(kMenuPath); }

public slots:
    void Activate(int x, int y);
    // A middle click: nothing is bound to it.
    void SecondaryActivate(int x, int y);
    // Asked by hosts that do not read the exported menu; the menu is theirs to draw, so nothing.
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewTitle();
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    std::function<void()> onActivate_;
    QString title_;
    QString toolTip_;
    TrayPixmaps pixmaps_;
};

} // namespace ch
