/*
 * Constructs a message from its four required fields, moving the id texts into place.
 */
#include "models/Message.h"

namespace ch {

Message::Message(QString messageId, QString channelId, QString authorId, DateTime createdAt)
    : m_messageId(std::move(messageId)), m_channelId(std::move(channelId)), m_authorId(std::move(authorId)),
      m_createdAt(createdAt) {}

} // namespace ch
