#pragma once

#include "core/state/ProviderContainer.h"
#include "core/state/Providers.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

// Whether the panel of the own screen share's statistics is open; kept for the whole process, so
// it comes back with the next share.
inline const StateProvider<bool> screenshareStatsPanelOpenProvider{"screenshareStatsPanelOpenProvider", false};

// The panel's contents: `rows` ({label, value}, the fourteen rows of the latest sender statistics;
// empty while none has arrived), and the shared open flag.
class ScreenshareStatsPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ open WRITE setOpen NOTIFY openChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // Follow the statistics only while shown: the stream's provider lives as long as someone watches.
    Q_PROPERTY(bool following READ following WRITE setFollowing NOTIFY followingChanged)
public:
    explicit ScreenshareStatsPanelModel(QObject* parent = nullptr);
    ScreenshareStatsPanelModel(ProviderContainer& container, QObject* parent = nullptr);

    bool open() const;
    void setOpen(bool on);
    Q_INVOKABLE void toggle() { setOpen(!open()); }
    QVariantList rows() const { return rows_; }
    bool following() const { return following_; }
    void setFollowing(bool on);

signals:
    void openChanged();
    void rowsChanged();
    void followingChanged();

private:
    void readStats();

    ProviderContainer* container_;
    QVariantList rows_;
    bool following_ = false;
    std::vector<Subscription> subs_;
    Subscription stats_;
};

} // namespace ch
