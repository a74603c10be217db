#pragma once

#include "core/services/SharedContent.h"
#include "core/state/ProviderContainer.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

// Opens the share sheet when another application hands content to the client. A payload that
// arrives while signed in opens after the next frame; one that arrives before sign-in waits
// (only the latest is kept) and opens right after sign-in. Empty payloads open nothing. The
// shell answers `openShare` with the share sheet of the direct-message feature.
class ShareWatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool hasPending READ hasPending NOTIFY pendingChanged)
public:
    explicit ShareWatcher(QObject* parent = nullptr);
    explicit ShareWatcher(ProviderContainer& container, QObject* parent = nullptr);

    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);
    bool hasPending() const { return pending_.has_value(); }

signals:
    void windowChanged();
    void pendingChanged();
    void openShare(const QString& text, const QStringList& files);

private:
    void start();
    void arrived(const SharedPayload& payload);
    void open(const SharedPayload& payload);
    bool signedIn() const;

    ProviderContainer* container_ = nullptr;
    QPointer<QQuickWindow> window_;
    std::shared_ptr<SharedPayloadStream> stream_;
    std::optional<SharedPayload> pending_;
    Subscription payloads_;
    Subscription auth_;
};

} // namespace ch
