#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace ch {

// One entry of a tray menu: a key and its label, or a separator (empty key).
struct TrayMenuEntry {
    QString key;
    QString label;
    bool enabled = true;
    bool isSeparator() const { return key.isEmpty(); }
    bool operator==(const TrayMenuEntry&) const = default;
};

// The application's icon in the desktop's tray, with a tooltip and a context menu that the tray
// host draws. The icon is unavailable while the desktop has no tray host; it comes on by itself
// once a host appears.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Reads every size the image file holds; throws std::runtime_error when it holds none.
    virtual void setIconFile(const QString& path) = 0;
    virtual void setToolTip(const QString& text) = 0;
    // Replaces the menu; the host shows the new entries the next time it draws the menu.
    virtual void setMenu(const QList<TrayMenuEntry>& entries) = 0;
    // Puts the icon into the tray, now or as soon as a tray host appears.
    virtual void show() = 0;
    virtual bool isAvailable() const = 0;

signals:
    // A primary click on the icon.
    void activated();
    // A click on an enabled menu entry.
    void menuItemClicked(const QString& key);
    // The tray host appeared or went away; `reason` says why it is unavailable.
    void availableChanged(bool available, const QString& reason);
};

std::unique_ptr<TrayIcon> createTrayIcon();

} // namespace ch
