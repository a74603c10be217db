/*
 * Turns outgoing commands into the JSON text of gateway frames. Each command builds its own data
 * object and passes it through one shared envelope, so all frames have the same outer shape.
 * Sending goes from encodeGatewayCommand through the variant visit to the command's toJson.
 * Nothing here holds state or checks the values it is given.
 */
#include "core/websocket/GatewayCommand.h"

#include "models/Enum.h"

namespace ch {

namespace {

// The JSON writer expects its strings in UTF-8, while QString holds UTF-16, so texts are converted
// here first.
std::string utf8(const QString& text) {
    return text.toStdString();
}

// "op" is written before "d" because the ordered object keeps insertion order; a caller that needs
// "s" adds it to the result, which puts it last.
OrderedJson envelope(const char* op, OrderedJson data) {
    OrderedJson out = OrderedJson::object();
    out["op"] = op;
    out["d"] = std::move(data);
    return out;
}

OrderedJson channelOnly(const char* op, const QString& channelId) {
    OrderedJson d = OrderedJson::object();
    d["channel_id"] = utf8(channelId);
    return envelope(op, std::move(d));
}

} // namespace

OrderedJson IdentifyCommand::toJson() const {
    OrderedJson d = OrderedJson::object();
    d["token"] = utf8(token);
    return envelope("IDENTIFY", std::move(d));
}

OrderedJson ResumeCommand::toJson() const {
    OrderedJson d = OrderedJson::object();
    d["token"] = utf8(token);
    // An empty but present session id is still written; only a missing one drops the key.
    if (sessionId)
        d["session_id"] = utf8(*sessionId);
    OrderedJson out = envelope("RESUME", std::move(d));
    out["s"] = seq;
    return out;
}

OrderedJson HeartbeatCommand::toJson() const {
    // The payload is an explicit null, so the frame for seq 5 reads
    // {"op":"HEARTBEAT","d":null,"s":5}.
    OrderedJson out = envelope("HEARTBEAT", nullptr);
    out["s"] = seq;
    return out;
}

OrderedJson TypingCommand::toJson() const {
    return channelOnly("TYPING", channelId);
}

OrderedJson SubscribeCommand::toJson() const {
    OrderedJson d = OrderedJson::object();
    d["channel_id"] = utf8(channelId);
    if (lastMessageId)
        d["last_message_id"] = utf8(*lastMessageId);
    return envelope("SUBSCRIBE", std::move(d));
}

OrderedJson VoiceStateUpdateCommand::toJson() const {
    OrderedJson d = OrderedJson::object();
    d["channel_id"] = utf8(channelId);
    d["action"] = utf8(action);
    d["muted"] = muted;
    d["deafened"] = deafened;
    return envelope("VOICE_STATE_UPDATE", std::move(d));
}

OrderedJson ScreenshareThumbnailCommand::toJson() const {
    OrderedJson d = OrderedJson::object();
    d["channel_id"] = utf8(channelId);
    d["image_b64"] = utf8(imageB64);
    return envelope("SCREENSHARE_THUMBNAIL", std::move(d));
}

OrderedJson PresenceUpdateCommand::toJson() const {
    OrderedJson d = OrderedJson::object();
    d["status"] = std::string(enumName(status));
    return envelope("PRESENCE_UPDATE", std::move(d));
}

OrderedJson DmSubscribeCommand::toJson() const {
    return channelOnly("DM_SUBSCRIBE", channelId);
}

OrderedJson DmUnsubscribeCommand::toJson() const {
    return channelOnly("DM_UNSUBSCRIBE", channelId);
}

OrderedJson DmTypingCommand::toJson() const {
    return channelOnly("DM_TYPING", channelId);
}

OrderedJson DmMessageCreateCommand::toJson() const {
    OrderedJson d = OrderedJson::object();
    d["channel_id"] = utf8(channelId);
    d["content"] = utf8(content);
    if (replyToId)
        d["reply_to_id"] = utf8(*replyToId);
    if (nonce)
        d["nonce"] = utf8(*nonce);
    return envelope("DM_MESSAGE_CREATE", std::move(d));
}

OrderedJson gatewayCommandToJson(const GatewayCommand& command) {
    // The generic lambda needs a toJson in every alternative, so a command type added to the
    // variant without one does not compile.
    return std::visit([](const auto& c) { return c.toJson(); }, command);
}

QByteArray encodeGatewayCommand(const GatewayCommand& command) {
    // Texts come from the user; whatever they hold must not make the writer throw.
    const std::string text =
        gatewayCommandToJson(command).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    // The explicit size copies the bytes as counted, without searching for a terminating zero.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace ch
