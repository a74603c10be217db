#pragma once

#include "core/api/ChannelApi.h"
#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"
#include "models/Channel.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The create-channel dialog: one channel of a type, optionally in a category. A create that is
// running ignores further submits; the answer goes into the channel state and closes the dialog.
class CreateChannelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId MEMBER serverId_ NOTIFY inputsChanged)
    Q_PROPERTY(QString type MEMBER type_ NOTIFY inputsChanged)
    // "" for a top-level channel.
    Q_PROPERTY(QString categoryId MEMBER categoryId_ NOTIFY inputsChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
    Q_PROPERTY(bool isVoice READ isVoice NOTIFY inputsChanged)
public:
    explicit CreateChannelModel(QObject* parent = nullptr);
    explicit CreateChannelModel(ProviderContainer& container, QObject* parent = nullptr);

    bool submitting() const { return submitting_; }
    QString error() const { return error_; }
    QString title() const;
    bool isVoice() const { return type_ == QLatin1String("voice"); }

    // A blank name sends nothing; the limit counts for a voice channel only (0 when it is no
    // whole number).
    Q_INVOKABLE void submit(const QString& name, const QString& limitText);

signals:
    void inputsChanged();
    void stateChanged();
    void created();

private:
    QCoro::Task<void> create(QString name, int limit);

    ProviderContainer* container_;
    QString serverId_;
    QString type_ = QStringLiteral("text");
    QString categoryId_;
    bool submitting_ = false;
    QString error_;
    AliveFlag alive_;
};

// The channel editor: name, topic and limit saved together; each voice-quality control and the
// voice-message switch saved alone, at once, showing the server's answer.
class EditChannelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant channel READ channelValue WRITE setChannelValue NOTIFY channelChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool isVoice READ isVoice NOTIFY channelChanged)
    Q_PROPERTY(bool canManage READ canManage NOTIFY channelChanged)
    // The override, or true while the channel follows the server's default.
    Q_PROPERTY(bool allowVoiceMessages READ allowVoiceMessages NOTIFY channelChanged)
    Q_PROPERTY(bool followsServerDefault READ followsServerDefault NOTIFY channelChanged)
    Q_PROPERTY(QVariantList bitrates READ bitrates NOTIFY channelChanged)
public:
    explicit EditChannelModel(QObject* parent = nullptr);
    explicit EditChannelModel(ProviderContainer& container, QObject* parent = nullptr);

    QVariant channelValue() const { return QVariant::fromValue(channel_); }
    void setChannelValue(const QVariant& value);
    void setChannel(const Channel& channel);
    const Channel& channel() const { return channel_; }
    bool saving() const { return saving_; }
    QString error() const { return error_; }
    bool isVoice() const { return channel_.type() == ChannelType::voice; }
    bool canManage() const;
    bool allowVoiceMessages() const { return channel_.allowVoiceMessagesOverride().value_or(true); }
    bool followsServerDefault() const { return !channel_.allowVoiceMessagesOverride().has_value(); }
    // The offered bitrates in kbps, with the stored one among them.
    QVariantList bitrates() const;

    // Save: the trimmed name (blank: nothing happens), the topic (not voice) and the limit
    // (voice). An emptied topic of a channel that has one is sent as "" so that it is cleared.
    Q_INVOKABLE void submit(const QString& name, const QString& topic, const QString& limitText);
    // key: "bitrate", "stereo", "dtx" or "red"; a bitrate equal to the stored one sends nothing.
    Q_INVOKABLE void updateVoiceQuality(const QString& key, const QVariant& value);
    Q_INVOKABLE void updateAllowVoiceMessages(bool allow);

signals:
    void channelChanged();
    void stateChanged();
    void saved();
    // An instant control's request finished (tests wait for it).
    void instantFinished();

private:
    QCoro::Task<void> save(QString name, std::optional<QString> topic, std::optional<int> limit);
    QCoro::Task<void> saveOne(ChannelUpdate update, QString fallback);

    ProviderContainer* container_;
    Channel channel_;
    bool saving_ = false;
    QString error_;
    AliveFlag alive_;
};

} // namespace ch
