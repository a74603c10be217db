/*
 * Turns a list of engine records into two independent results. senderLayerStats joins records:
 * codec and receiver entries are first indexed by id, then looked up for each outbound video
 * entry. statsEntries joins nothing and maps each known record to one named entry with a small set
 * of values. Both check that a field is present before reading it, because a protobuf getter
 * returns a default for an unset field, and that could pass for a measured zero.
 */
#include "core/media/qt/EngineStats.h"

#include "stats.pb.h"

#include <QHash>

namespace ch::media {

namespace lk = livekit::proto;

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// There is no default case, so a compiler can warn when the enum gains a value; a value not listed
// gives an empty string.
QString limitationName(lk::QualityLimitationReason reason)
{
    switch (reason) {
    case lk::LIMITATION_NONE: return QStringLiteral("none");
    case lk::LIMITATION_CPU: return QStringLiteral("cpu");
    case lk::LIMITATION_BANDWIDTH: return QStringLiteral("bandwidth");
    case lk::LIMITATION_OTHER: return QStringLiteral("other");
    }
    return {};
}

// The names are hyphenated lower-case text, so PAIR_IN_PROGRESS becomes "in-progress". An unlisted
// state gives an empty string.
QString pairStateName(lk::IceCandidatePairState state)
{
    switch (state) {
    case lk::PAIR_FROZEN: return QStringLiteral("frozen");
    case lk::PAIR_WAITING: return QStringLiteral("waiting");
    case lk::PAIR_IN_PROGRESS: return QStringLiteral("in-progress");
    case lk::PAIR_FAILED: return QStringLiteral("failed");
    case lk::PAIR_SUCCEEDED: return QStringLiteral("succeeded");
    }
    return {};
}

} // namespace

// Works in two passes. For example, an outbound record with id "A" and codec id "C" takes its MIME
// type from the codec record whose id is "C", and its round-trip time and jitter from the
// remote-inbound record whose local id is "A".
QList<SenderLayerStats> senderLayerStats(const std::vector<lk::RtcStats>& stats)
{
    QHash<QString, QString> codecMime; // codec entry id → MIME type
    QHash<QString, const lk::RtcStats::RemoteInboundRtp*> remoteFor; // outbound id → what the receiver saw
    // The indexes are filled completely before any layer is built, since a codec or receiver
    // record may stand after the outbound record that refers to it.
    for (const auto& s : stats) {
        if (s.has_codec() && s.codec().has_rtc() && s.codec().has_codec() && s.codec().codec().has_mime_type())
            codecMime.insert(qs(s.codec().rtc().id()), qs(s.codec().codec().mime_type()));
        if (s.has_remote_inbound_rtp() && s.remote_inbound_rtp().has_remote_inbound() &&
            s.remote_inbound_rtp().remote_inbound().has_local_id())
            remoteFor.insert(qs(s.remote_inbound_rtp().remote_inbound().local_id()), &s.remote_inbound_rtp());
    }
    QList<SenderLayerStats> out;
    for (const auto& s : stats) {
        if (!s.has_outbound_rtp())
            continue;
        const auto& o = s.outbound_rtp();
        // Only a record that names another kind is skipped; one without a kind counts as video.
        if (o.has_stream() && o.stream().has_kind() && o.stream().kind() != "video")
            continue;
        SenderLayerStats layer;
        if (o.has_sent() && o.sent().has_bytes_sent())
            layer.bytesSent = qint64(o.sent().bytes_sent());
        if (o.has_outbound()) {
            // Inside this block the name out means the record's outbound part and hides the result
            // list of the same name.
            const auto& out = o.outbound();
            if (out.has_frames_sent())
                layer.framesSent = qint64(out.frames_sent());
            if (out.has_frames_per_second())
                layer.framesPerSecond = out.frames_per_second();
            if (out.has_nack_count())
                layer.nackCount = qint64(out.nack_count());
            if (out.has_pli_count())
                layer.pliCount = qint64(out.pli_count());
            if (out.has_fir_count())
                layer.firCount = qint64(out.fir_count());
            if (out.has_encoder_implementation())
                layer.encoderImplementation = qs(out.encoder_implementation());
            if (out.has_quality_limitation_reason())
                layer.qualityLimitationReason = limitationName(out.quality_limitation_reason());
            // A size of zero is treated like a missing one, so the layer keeps its initial width,
            // and likewise its height below.
            if (out.has_frame_width() && out.frame_width() > 0)
                layer.frameWidth = int(out.frame_width());
            if (out.has_frame_height() && out.frame_height() > 0)
                layer.frameHeight = int(out.frame_height());
        }
        // An id with no codec record gives an empty string from value(), so the layer is still
        // reported, without a MIME type.
        if (o.has_stream() && o.stream().has_codec_id())
            layer.codecMimeType = codecMime.value(qs(o.stream().codec_id()));
        if (o.has_rtc() && o.rtc().has_id()) {
            // For an unknown id value() returns a null pointer, and the layer then keeps its
            // initial round-trip time and jitter.
            if (const auto* remote = remoteFor.value(qs(o.rtc().id()))) {
                if (remote->has_remote_inbound() && remote->remote_inbound().has_round_trip_time())
                    layer.roundTripTime = remote->remote_inbound().round_trip_time();
                // Jitter sits in a different part of the record from the round-trip time, so each
                // is checked by itself and one can be present without the other.
                if (remote->has_received() && remote->received().has_jitter())
                    layer.jitter = remote->received().jitter();
            }
        }
        // The layer is added even if few of its fields were found, so the result has one element
        // for each outbound record that passed the kind check.
        out.append(layer);
    }
    return out;
}

// Control flow decides what is kept: break leaves only the switch and reaches the append at the
// end, while continue goes to the next record and adds nothing.
QList<StatsEntry> statsEntries(const std::vector<lk::RtcStats>& stats)
{
    QList<StatsEntry> out;
    for (const auto& s : stats) {
        StatsEntry e;
        // A reference into the entry, so the inserts below fill e.values directly; it must be
        // appended after the switch, once they are done.
        QVariantMap& v = e.values;
        switch (s.stats_case()) {
        case lk::RtcStats::kCandidatePair: {
            e.type = QStringLiteral("candidate-pair");
            const auto& c = s.candidate_pair();
            // The type is already set, so a pair without details still yields an entry, with an
            // empty value map.
            if (!c.has_candidate_pair())
                break;
            const auto& p = c.candidate_pair();
            if (p.has_nominated())
                v.insert(QStringLiteral("nominated"), p.nominated());
            // A state without a known name is inserted as an empty string, so having the key does
            // not guarantee a usable name.
            if (p.has_state())
                v.insert(QStringLiteral("state"), pairStateName(p.state()));
            if (p.has_available_outgoing_bitrate())
                v.insert(QStringLiteral("availableOutgoingBitrate"), p.available_outgoing_bitrate());
            if (p.has_current_round_trip_time())
                v.insert(QStringLiteral("currentRoundTripTime"), p.current_round_trip_time());
            break;
        }
        case lk::RtcStats::kMediaSource: {
            e.type = QStringLiteral("media-source");
            const auto& m = s.media_source();
            if (m.has_source()) {
                if (m.source().has_kind())
                    v.insert(QStringLiteral("kind"), qs(m.source().kind()));
                if (m.source().has_track_identifier())
                    v.insert(QStringLiteral("trackIdentifier"), qs(m.source().track_identifier()));
            }
            // Only a video source has a frame rate; the audio half of the record is empty then.
            const bool video = !m.has_source() || !m.source().has_kind() || m.source().kind() == "video";
            // A source with no kind passes as video, but its values are still read only if the
            // video part is present. For an audio source the entry holds just the kind and the
            // track identifier.
            if (video && m.has_video()) {
                if (m.video().has_frames_per_second())
                    v.insert(QStringLiteral("framesPerSecond"), m.video().frames_per_second());
                if (m.video().has_width())
                    v.insert(QStringLiteral("width"), m.video().width());
                if (m.video().has_height())
                    v.insert(QStringLiteral("height"), m.video().height());
            }
            break;
        }
        // Audio and video are both kept here, unlike in senderLayerStats, so a reader tells them
        // apart by the "kind" value, which is missing when the record has none.
        case lk::RtcStats::kOutboundRtp: {
            e.type = QStringLiteral("outbound-rtp");
            const auto& o = s.outbound_rtp();
            if (o.has_stream() && o.stream().has_kind())
                v.insert(QStringLiteral("kind"), qs(o.stream().kind()));
            // The cast fixes the type held by the QVariant as qulonglong, whatever integer type
            // the field has.
            if (o.has_sent() && o.sent().has_bytes_sent())
                v.insert(QStringLiteral("bytesSent"), qulonglong(o.sent().bytes_sent()));
            if (o.has_outbound() && o.outbound().has_frames_per_second())
                v.insert(QStringLiteral("framesPerSecond"), o.outbound().frames_per_second());
            break;
        }
        case lk::RtcStats::kCodec: {
            e.type = QStringLiteral("codec");
            if (s.codec().has_codec() && s.codec().codec().has_mime_type())
                v.insert(QStringLiteral("mimeType"), qs(s.codec().codec().mime_type()));
            break;
        }
        // From here on the records give only their type name; their value maps stay empty.
        case lk::RtcStats::kInboundRtp: e.type = QStringLiteral("inbound-rtp"); break;
        case lk::RtcStats::kRemoteInboundRtp: e.type = QStringLiteral("remote-inbound-rtp"); break;
        case lk::RtcStats::kRemoteOutboundRtp: e.type = QStringLiteral("remote-outbound-rtp"); break;
        case lk::RtcStats::kMediaPlayout: e.type = QStringLiteral("media-playout"); break;
        case lk::RtcStats::kPeerConnection: e.type = QStringLiteral("peer-connection"); break;
        case lk::RtcStats::kDataChannel: e.type = QStringLiteral("data-channel"); break;
        case lk::RtcStats::kTransport: e.type = QStringLiteral("transport"); break;
        case lk::RtcStats::kLocalCandidate: e.type = QStringLiteral("local-candidate"); break;
        case lk::RtcStats::kRemoteCandidate: e.type = QStringLiteral("remote-candidate"); break;
        case lk::RtcStats::kCertificate: e.type = QStringLiteral("certificate"); break;
        // A record of an unlisted type, or one with no type set, is left out, so the result can be
        // shorter than the input.
        default: continue;
        }
        out.append(e);
    }
    return out;
}

} // namespace ch::media
