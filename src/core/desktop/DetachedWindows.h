#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>

namespace ch {

// The extra native windows (stream pop-outs) attached to the running client. The list is
// replaced whole on every change, so listeners always see a new list; a window added is shown,
// a window removed is hidden (its owner deletes it).
class DetachedWindows : public QObject {
    Q_OBJECT
public:
    static DetachedWindows& instance();
    explicit DetachedWindows(QObject* parent = nullptr) : QObject(parent) {}

    QList<QPointer<QWindow>> windows() const { return windows_; }
    void add(QWindow* window);
    // Compared by identity.
    void remove(QWindow* window);

signals:
    void changed();

private:
    QList<QPointer<QWindow>> windows_;
};

void addDetachedWindow(QWindow* window);
void removeDetachedWindow(QWindow* window);

} // namespace ch
