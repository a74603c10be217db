#pragma once

#include "models/User.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <variant>

namespace ch {

// Outgoing frames keep the key order "op", "d", "s"; QJsonObject would sort them, so the
// envelope is built with an insertion-ordered writer.
using OrderedJson = nlohmann::ordered_json;

struct IdentifyCommand {
    QString token;
    OrderedJson toJson() const;
};

struct ResumeCommand {
    QString token;
    std::optional<QString> sessionId; // key left out when none
    std::int64_t seq = 0;
    OrderedJson toJson() const;
};

struct HeartbeatCommand {
    std::int64_t seq = 0; // 0 while no sequence number has been seen
    OrderedJson toJson() const;
};

struct TypingCommand {
    QString channelId;
    OrderedJson toJson() const;
};

struct SubscribeCommand {
    QString channelId;
    std::optional<QString> lastMessageId; // key left out when none
    OrderedJson toJson() const;
};

struct VoiceStateUpdateCommand {
    QString channelId;
    QString action; // "join", "leave" or "update"
    bool muted = false;
    bool deafened = false;
    OrderedJson toJson() const;
};

struct ScreenshareThumbnailCommand {
    QString channelId;
    QString imageB64;
    OrderedJson toJson() const;
};

struct PresenceUpdateCommand {
    UserStatus status = UserStatus::online;
    OrderedJson toJson() const;
};

struct DmSubscribeCommand {
    QString channelId;
    OrderedJson toJson() const;
};

struct DmUnsubscribeCommand {
    QString channelId;
    OrderedJson toJson() const;
};

struct DmTypingCommand {
    QString channelId;
    OrderedJson toJson() const;
};

struct DmMessageCreateCommand {
    QString channelId;
    QString content;
    std::optional<QString> replyToId; // key left out when the message answers nothing
    std::optional<QString> nonce{};   // the sender's mark, echoed back with the message
    OrderedJson toJson() const;
};

using GatewayCommand =
    std::variant<IdentifyCommand, ResumeCommand, HeartbeatCommand, TypingCommand, SubscribeCommand,
                 VoiceStateUpdateCommand, ScreenshareThumbnailCommand, PresenceUpdateCommand,
                 DmSubscribeCommand, DmUnsubscribeCommand, DmTypingCommand, DmMessageCreateCommand>;

OrderedJson gatewayCommandToJson(const GatewayCommand& command);

// The command as the compact UTF-8 JSON text of one text frame.
QByteArray encodeGatewayCommand(const GatewayCommand& command);

} // namespace ch
