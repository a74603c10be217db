#pragma once

#include "core/state/Subscription.h"
#include "features/soundboard/SoundboardShortcuts.h"

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ch {

class HotkeyService;
class ProviderContainer;

// Lives inside the voice bar while the user is in server voice: it hands the stored shortcuts of
// the voice server to the hotkey service and plays the sound (else the combo) of the shortcut that
// was pressed, once per key-down. It loads again when the server changes and whenever the stored
// shortcuts change (the stamp); a change of the channel alone only changes where the next play goes.
class SoundboardHotkeyListener : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    Q_PROPERTY(QString channelId READ channelId WRITE setChannelId NOTIFY channelIdChanged)
    Q_PROPERTY(int count READ count NOTIFY loaded)
public:
    explicit SoundboardHotkeyListener(QObject* parent = nullptr);
    SoundboardHotkeyListener(ProviderContainer& container, std::shared_ptr<HotkeyService> hotkeys,
                             QObject* parent = nullptr);
    ~SoundboardHotkeyListener() override;

    QString serverId() const { return serverId_; }
    void setServerId(const QString& id);
    QString channelId() const { return channelId_; }
    void setChannelId(const QString& id);
    int count() const { return int(entries_.size()); }

    // Reads the server's shortcuts again; an empty server id keeps the list it has.
    void reload();
    // What a press of shortcut `index` does.
    void play(int index);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void serverIdChanged();
    void channelIdChanged();
    void loaded();

private:
    void start();

    ProviderContainer* container_;
    std::shared_ptr<HotkeyService> hotkeys_;
    QString serverId_;
    QString channelId_;
    QList<SoundboardHotkeyEntry> entries_;
    Subscription presses_;
    Subscription stamp_;
    bool started_ = false;
};

} // namespace ch
