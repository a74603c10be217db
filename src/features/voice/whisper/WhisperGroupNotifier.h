#pragma once

#include "core/state/AliveToken.h"
#include "core/state/EventStream.h"
#include "core/state/Providers.h"
#include "core/websocket/CsGatewayClient.h"
#include "models/WhisperGroup.h"

#include <QCoroTask>
#include <QList>

#include <exception>
#include <memory>
#include <optional>

namespace ch {

// A group could not be created; the message is meant for the user.
class WhisperCreateException : public std::exception {
public:
    explicit WhisperCreateException(QString message) : message_(std::move(message)), bytes_(message_.toUtf8()) {}
    QString message() const { return message_; }
    const char* what() const noexcept override { return bytes_.constData(); }

private:
    QString message_;
    QByteArray bytes_;
};

// The user's whisper groups on one server, sorted by position after every load and create.
// Changes go through the whisper requests of the selected community server; a member who leaves
// the server is taken out of every group; warm whisper rooms are told of changes that alter who
// hears them.
class WhisperGroupNotifier final : public Notifier<QList<WhisperGroup>> {
    Q_OBJECT
public:
    WhisperGroupNotifier(Ref& ref, QString serverId);

    const QString& serverId() const { return serverId_; }

    // A failure is logged and leaves the list as it was.
    QCoro::Task<void> loadGroups();
    // Throws WhisperCreateException; none when the store was disposed meanwhile.
    QCoro::Task<std::optional<WhisperGroup>> createGroup(QString name, QString targetType, QStringList targetChannelIds);
    // False on failure (logged); the list keeps or gets back what it had.
    QCoro::Task<bool> renameGroup(QString groupId, QString name);
    QCoro::Task<bool> replaceMembers(QString groupId, QStringList userIds);
    QCoro::Task<bool> replaceChannels(QString groupId, QStringList channelIds);
    // Removed at once; put back at its place when the server refuses.
    QCoro::Task<bool> deleteGroup(QString groupId);

    // The texts of a failed create.
    static QString limitOrNameText();
    static QString failedText();

private:
    void follow(const std::shared_ptr<CsGatewayClient>& client);
    void onEvent(const GatewayEvent& event);
    bool replaceInPlace(const WhisperGroup& group);
    // Tells the voice session; with a group id its warm room is rebuilt.
    void pokeWarmRooms(const std::optional<QString>& groupId);

    Ref& ref_;
    QString serverId_;
    Subscription eventsSub_;
    AliveFlag alive_;
};

// Orders by position, keeping the order of equal positions.
QList<WhisperGroup> sortedByPosition(QList<WhisperGroup> groups);

namespace detail {
std::unique_ptr<WhisperGroupNotifier> buildWhisperGroupNotifier(Ref& ref, const QString& serverId);
}

// Kept while the container lives: the whisper keys read it as well as the groups sheet.
inline const NotifierFamily<WhisperGroupNotifier, QString> whisperGroupProvider{
    "whisperGroupProvider", &detail::buildWhisperGroupNotifier, KeepAlive};

} // namespace ch
