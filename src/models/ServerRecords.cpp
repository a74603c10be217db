/*
 * Reads the invite preview, whose JSON nests the server in an object of its own, into the flat
 * InvitePreview record. The wire classes mirror the nested shape and do the checking; readFrom()
 * then copies their values across, for Qt and simdjson input alike.
 */
#include "models/ServerRecords.h"

namespace ch {

// Each answer object as it comes; a record of this file reads it and keeps what it needs.
namespace {
namespace wire {

#define CH_INVITE_PREVIEW_SERVER_WIRE(F)                                                        \
    F(QString, id, "id", required)                                                              \
    F(QString, name, "name", required)                                                          \
    F(std::optional<QString>, iconThumbUrl, "icon_thumb_url", nullable)

class InvitePreviewServer {
    CH_RECORD(InvitePreviewServer, CH_INVITE_PREVIEW_SERVER_WIRE)
};

// InvitePreviewServer is the type of a field here, so its class has to be defined first.
#define CH_INVITE_PREVIEW_WIRE(F)                                                               \
    F(InvitePreviewServer, server, "server", required)                                          \
    F(qint64, memberCount, "member_count", required)                                            \
    F(std::optional<qint64>, onlineCount, "online_count", nullable)                             \
    F(bool, valid, "valid", orValue(false))                                                     \
    F(bool, accepting, "accepting", orValue(false))                                             \
    F(bool, alreadyMember, "already_member", orValue(false))

// The invite answer as it comes, with the server nested.
class InvitePreview {
    CH_RECORD(InvitePreview, CH_INVITE_PREVIEW_WIRE)
};

} // namespace wire
} // namespace

template <class In>
InvitePreview InvitePreview::readFrom(const typename In::Object& o) {
    // The wire:: prefix matters, as the plain name means the flat class being filled. Missing
    // required keys fail here, before p exists, so no half-filled preview is returned.
    const auto w = detail::readRecord<wire::InvitePreview, In>(o);
    InvitePreview p;
    p.m_serverId = w.server().id();
    p.m_serverName = w.server().name();
    p.m_iconThumbUrl = w.server().iconThumbUrl();
    p.m_memberCount = w.memberCount();
    p.m_onlineCount = w.onlineCount();
    p.m_valid = w.valid();
    p.m_accepting = w.accepting();
    p.m_alreadyMember = w.alreadyMember();
    return p;
}

// These two calls instantiate the template, which is why its body can stay in this source file.
InvitePreview InvitePreview::fromJson(const QJsonObject& o) { return readFrom<QtIn>(o); }
InvitePreview InvitePreview::fromJson(const ::simdjson::dom::object& o) { return readFrom<SimdIn>(o); }

} // namespace ch
