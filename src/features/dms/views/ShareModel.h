#pragma once

#include "core/state/Subscription.h"

#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

// The share sheet's side: the destinations matching a query, in four sections
// (channels of the selected server, direct messages, group direct messages, friends), and the
// send with its uploads. A destination: { kind: "channel"|"dm"|"friend", label, id, serverId,
// userId, identity (or null), icon: "channel"|"group"|"" }.
//
// Channels are offered for the selected community server only: the community-server client
// speaks to the selected server, so the channels of the others would be read from (and the
// message posted to) the wrong backend.
class ShareModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Grows at every change of the lists the destinations come from.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
public:
    explicit ShareModel(QObject* parent = nullptr);
    ~ShareModel() override;

    int revision() const { return revision_; }

    // [{ title, rows: [destination…] }] for the query (trimmed, lower case); sections with no
    // rows are left out.
    Q_INVOKABLE QVariantList sections(const QString& query) const;
    // done({ ok, label, failed: [file names], error, destination (the one used: a friend's becomes a
    // direct message) }). The destination is opened (route and server selection) on success.
    Q_INVOKABLE void send(const QVariantMap& destination, const QString& caption, const QStringList& files,
                          const QJSValue& done = QJSValue());

signals:
    void changed();

private:
    std::vector<Subscription> subs_;
    int revision_ = 0;
    bool sending_ = false;
};

} // namespace ch
