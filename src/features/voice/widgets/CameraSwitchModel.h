#pragma once

#include "core/state/ProviderContainer.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

// The camera switch of the server voice controls: shown while the own camera is on and there are
// two or more cameras. `pick` asks for the cameras and answers with `cameras` ({deviceId, label,
// preferred}, those without an id left out; nothing when none is left); `choose` moves the
// running camera to a device and remembers it, also when the session did nothing.
class CameraSwitchModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
public:
    explicit CameraSwitchModel(QObject* parent = nullptr);
    CameraSwitchModel(ProviderContainer& container, QObject* parent = nullptr);

    bool shown() const { return shown_; }
    Q_INVOKABLE void pick();
    Q_INVOKABLE void choose(const QString& deviceId);

signals:
    void shownChanged();
    void cameras(const QVariantList& list);

private:
    void refresh();

    ProviderContainer* container_;
    bool shown_ = false;
    std::vector<Subscription> subs_;
};

} // namespace ch
