#pragma once

#include "models/AdminHistory.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ch {

class ProviderContainer;

// One community server's categories and channels, deleted ones included, loaded once.
class ServerBrowserModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString serverId MEMBER serverId_ NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString unavailableText READ unavailableText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool deleted READ deleted NOTIFY changed)
    // Rows of kind "category" (name, deleted) and "channel" (channelId, name, type, deleted,
    // count, browsable), in the order shown.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
public:
    explicit ServerBrowserModel(QObject* parent = nullptr) : QObject(parent) {}

    void setContainer(ProviderContainer* container) { container_ = container; }
    bool loading() const { return loading_; }
    QString error() const { return error_; }
    QString unavailableText() const { return unavailableText_; }
    QString title() const { return title_; }
    bool deleted() const { return deleted_; }
    QVariantList rows() const { return rows_; }

    // The rows of a structure: channels without a category first (under "Channels", with those
    // whose category the reply does not list, so nothing is hidden), then each category in the
    // reply's order; channels by name in code-unit order; sections without channels left out.
    static QVariantList rowsOf(const ServerStructure& s);

    QCoro::Task<void> load();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    ProviderContainer* container();

    ProviderContainer* container_ = nullptr;
    QString serverId_;
    bool loading_ = true;
    QString error_;
    QString unavailableText_;
    QString title_;
    bool deleted_ = false;
    QVariantList rows_;
};

} // namespace ch
