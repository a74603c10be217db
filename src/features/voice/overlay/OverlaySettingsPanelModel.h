#pragma once

#include "core/overlay/OverlayRecords.h"
#include "core/state/ProviderContainer.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace ch {

class GameOverlay;

// The "overlay" settings category. It holds no settings: every property reads the voice settings'
// switch or the stored overlay configuration, and every setter writes one field. Its preview puts
// twelve sample speakers on the overlay and redraws them after every change of the configuration,
// with or without a call.
class OverlaySettingsPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool supported READ supported NOTIFY changed)
    Q_PROPERTY(bool overlayEnabled READ overlayEnabled NOTIFY changed)
    // Enum member names ("speakersOnly", "avatarOnly", "topDown", …).
    Q_PROPERTY(QString variant READ variant NOTIFY changed)
    Q_PROPERTY(QString overlayStyle READ overlayStyle NOTIFY changed)
    Q_PROPERTY(QString stackDirection READ stackDirection NOTIFY changed)
    Q_PROPERTY(int recentWindow READ recentWindow NOTIFY changed)
    Q_PROPERTY(double fontScale READ fontScale NOTIFY changed)
    Q_PROPERTY(double avatarScale READ avatarScale NOTIFY changed)
    Q_PROPERTY(int maxVisible READ maxVisible NOTIFY changed)
    Q_PROPERTY(double posLeft READ posLeft NOTIFY changed)
    Q_PROPERTY(double posTop READ posTop NOTIFY changed)
    Q_PROPERTY(int monitorCount READ monitorCount NOTIFY changed)
    // The stored monitor within the reported ones (the stored value itself is kept).
    Q_PROPERTY(int shownMonitor READ shownMonitor NOTIFY changed)
    Q_PROPERTY(bool previewShown READ previewShown NOTIFY previewChanged)
public:
    explicit OverlaySettingsPanelModel(QObject* parent = nullptr);
    explicit OverlaySettingsPanelModel(ProviderContainer& container, QObject* parent = nullptr);
    ~OverlaySettingsPanelModel() override;

    // Entry i: "preview-<i>", the i-th of Ava … Lux, speaking, silent and recent in turn.
    static QList<OverlaySpeaker> previewSpeakers();

    bool supported() const;
    bool overlayEnabled() const;
    QString variant() const;
    QString overlayStyle() const;
    QString stackDirection() const;
    int recentWindow() const;
    double fontScale() const;
    double avatarScale() const;
    int maxVisible() const;
    double posLeft() const;
    double posTop() const;
    int monitorCount() const;
    int shownMonitor() const;
    bool previewShown() const { return previewShown_; }

    Q_INVOKABLE void setOverlayEnabled(bool on);
    Q_INVOKABLE void setVariant(const QString& name);
    Q_INVOKABLE void setOverlayStyle(const QString& name);
    Q_INVOKABLE void setStackDirection(const QString& name);
    Q_INVOKABLE void setRecentWindow(int seconds);
    Q_INVOKABLE void setFontScale(double scale);
    Q_INVOKABLE void setAvatarScale(double scale);
    // Rounded to the nearest whole number.
    Q_INVOKABLE void setMaxVisible(double count);
    Q_INVOKABLE void setPositionX(double left);
    Q_INVOKABLE void setPositionY(double top);
    Q_INVOKABLE void setMonitor(int index);
    Q_INVOKABLE void togglePreview();

signals:
    void changed();
    void previewChanged();

private:
    QCoro::Task<void> showPreview();
    QCoro::Task<void> hidePreview();
    void refreshPreview();
    // Switches the overlay off unless a call's feed is using it, which then redraws its own.
    void releaseOverlay();

    ProviderContainer* container_;
    std::shared_ptr<GameOverlay> overlay_;
    std::vector<Subscription> subs_;
    bool previewShown_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace ch
