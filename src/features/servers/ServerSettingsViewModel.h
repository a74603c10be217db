#pragma once

#include "core/state/ProviderContainer.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The frame of a server's settings: its categories (the mentions rules only for those who may
// manage roles, known once the store has the user's bits) and which one is shown. Holding the model keeps
// the server's settings store alive and loaded for every tab.
class ServerSettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    // [{id, label, icon}] in display order; icon names the house icon set's entry.
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY categoriesChanged)
public:
    explicit ServerSettingsViewModel(QObject* parent = nullptr);
    explicit ServerSettingsViewModel(ProviderContainer& container, QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    QVariantList categories() const;
    QString selected() const { return selected_; }
    void setSelected(const QString& id);
    bool loading() const;

    // The category ids shown for the user's bits, in display order.
    static QStringList categoryIdsFor(qint64 permissions);

signals:
    void serverIdChanged();
    void categoriesChanged();
    void selectedChanged();

private:
    ProviderContainer* container_;  // null without a running client
    QString serverId_;
    QString selected_ = QStringLiteral("overview");
    Subscription store_;
};

} // namespace ch
