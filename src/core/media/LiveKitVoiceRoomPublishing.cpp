// The publishing half of LiveKitVoiceRoom: microphone settings, camera, screen share with its
// encoder tuning, and the screen share's sender statistics.
#include "core/media/LiveKitVoiceRoom.h"

#include "core/diagnostics/Scrub.h"
#include "core/media/MediaLog.h"
#include "core/state/Clock.h"
#include "core/voice/AudioDevice.h"

#include <algorithm>
#include <cmath>

namespace ch {

using namespace media;

namespace {

QList<AudioDevice> toAudioDevices(const QList<MediaDevice>& devices)
{
    QList<AudioDevice> out;
    for (const auto& d : devices)
        out.append({d.id, d.label});
    return out;
}

// The encoding with the highest maximum bitrate (none counts as 0; the first on a tie).
qsizetype highestLayer(const QList<SenderEncoding>& encodings)
{
    // An empty list also gives 0, which is no valid index then, so callers check for emptiness
    // first. Maxima of none, 500000 and 500000 give 1.
    qsizetype best = 0;
    for (qsizetype i = 1; i < encodings.size(); ++i)
        if (encodings[i].maxBitrate.value_or(0) > encodings[best].maxBitrate.value_or(0))
            best = i;
    return best;
}

} // namespace

// Steps to the next camera and wraps at the end: with a, b and c, c gives a. A missing or unknown
// current id counts as the first camera, so the answer is b. Fewer than two cameras give nothing,
// as there is nowhere to switch to.
std::optional<QString> media::nextCameraDeviceId(const QStringList& deviceIds, const std::optional<QString>& currentId)
{
    if (deviceIds.size() < 2)
        return std::nullopt;
    const qsizetype at = currentId ? deviceIds.indexOf(*currentId) : -1;
    return deviceIds[(std::max<qsizetype>(at, 0) + 1) % deviceIds.size()];
}

// Floor for the share's bitrate: 70 percent of the maximum, but at least 500000. A maximum of
// 2500000 gives 1750000; 600000 would give 420000 and is raised to 500000. The early return also
// keeps the lower bound of std::clamp from exceeding the upper one, which would be undefined
// behaviour.
std::optional<qint64> media::screenshareMinBitrate(qint64 maxBitrate)
{
    if (maxBitrate < 500'000)
        return std::nullopt;
    return std::clamp<qint64>(std::llround(0.7 * double(maxBitrate)), 500'000, maxBitrate);
}

// ---- microphone -------------------------------------------------------------------------------

QCoro::Task<void> LiveKitVoiceRoom::applyAudioSettings(VoiceSettings settings, ChannelVoiceConfig config, bool micEnabled)
{
    // Taken before the first co_await: the room object can be destroyed while this coroutine is
    // suspended, and the token can still be asked afterwards.
    const AliveToken alive = alive_.token();
    const bool noiseSuppression = settings.noiseFilter == NoiseFilter::standard;
    co_await engine_.setDeepFilterEnabled(settings.noiseFilter == NoiseFilter::deepfilternet);

    const QList<AudioDevice> devices = toAudioDevices(co_await engine_.audioInputs());
    if (!alive)
        co_return;
    // A stored choice that resolves to nothing means the device is gone. The owner is told, and
    // capture goes on without a device id.
    const std::optional<QString> device = resolveEffectiveInputId(settings.inputDeviceId, devices);
    if (settings.inputDeviceId && !device) {
        qCDebug(lcVoiceRoom).noquote()
            << QStringLiteral("[VoiceRoom] applyAudioSettings: stored input device %1 not present in %2 enumerated device(s) — "
                              "falling back to system default and clearing the stale selection.")
                   .arg(*settings.inputDeviceId)
                   .arg(devices.size());
        if (onStaleInputDevice)
            onStaleInputDevice();
    }

    AudioCaptureOptions capture;
    capture.deviceId = device;
    capture.noiseSuppression = noiseSuppression;
    capture.echoCancellation = settings.echoCancellation;
    capture.autoGainControl = settings.autoGainControl;
    const VoicePublish voice = resolveVoicePublish(config, settings);
    const AudioPublishOptions publish{qint64(voice.kbps) * 1000, voice.dtx, voice.red, false};

    auto local = room_->localParticipant();
    if (!local)
        co_return;

    std::shared_ptr<LocalMediaTrack> track;
    QString failure;
    try {
        track = co_await local->createMicrophoneTrack(capture);
    } catch (const std::exception& e) {
        failure = scrubSecrets(QString::fromUtf8(e.what()));
    }
    if (!track) {
        qCDebug(lcVoiceRoom).noquote() << "[VoiceRoom] applyAudioSettings: mic capture failed — " + failure;
        // Without a device id the failed attempt was already the default one, so a retry would
        // only repeat it.
        if (!device)
            co_return;
        capture.deviceId.reset();
        try {
            track = co_await local->createMicrophoneTrack(capture);
        } catch (const std::exception& e) {
            failure = scrubSecrets(QString::fromUtf8(e.what()));
        }
        if (!track) {
            qCDebug(lcVoiceRoom).noquote() << "[VoiceRoom] applyAudioSettings: default-device retry also failed — " + failure;
            co_return;
        }
        if (onStaleInputDevice)
            onStaleInputDevice();
    }
    // The call may have ended, or another may have begun, while the microphone was being opened.
    // The new track then belongs to a former participant and is stopped, or it would go on
    // capturing for nobody. The alive test comes first because room_ is gone along with the
    // object.
    if (!alive || room_->localParticipant() != local) {
        track->stop();
        co_return;
    }
    // Muted before it is published, so nothing is sent while the user is muted or holds no key.
    if (!micEnabled)
        co_await track->mute();

    QList<std::shared_ptr<TrackPublication>> previous;
    for (const auto& pub : local->publications())
        if (pub->source() == TrackSource::Microphone)
            previous.append(pub);
    // These pointers hold on to the old tracks after their publications are removed, so they can
    // be published again if the new one is refused. An entry is null when the publication has no
    // local media track.
    QList<std::shared_ptr<LocalMediaTrack>> previousTracks;
    for (const auto& pub : previous) {
        previousTracks.append(std::dynamic_pointer_cast<LocalMediaTrack>(pub->track()));
        co_await local->unpublish(pub);
    }
    // The outcome is carried out of the handler in a flag, because co_await is not allowed inside
    // a catch block and the recovery below has to await.
    bool published = false;
    try {
        co_await local->publishAudio(track, TrackSource::Microphone, publish);
        published = true;
    } catch (const std::exception& e) {
        failure = scrubSecrets(QString::fromUtf8(e.what()));
    }
    if (!published) {
        // The user keeps the microphone they had rather than none.
        qCWarning(lcVoiceRoom).noquote() << "[VoiceRoom] applyAudioSettings: publishing the new microphone failed — " + failure;
        track->stop();
        for (const auto& old : previousTracks) {
            if (!old)
                continue;
            // Each old track is tried on its own, so one refusal does not stop the next. It goes
            // out with the new publish options, not those it had before.
            try {
                co_await local->publishAudio(old, TrackSource::Microphone, publish);
            } catch (const std::exception&) {
            }
        }
        co_return;
    }
    // Stopped only now, since until the new track was published these were the fallback.
    for (const auto& old : previousTracks)
        if (old && old != track)
            old->stop();

    const QList<MediaDevice> outputs = co_await engine_.audioOutputs();
    if (!alive)
        co_return;
    // A chosen output must match by id; if it is missing, this stays empty and no output device is
    // set. Without a choice the entry with the id default is taken, or else the first in the list.
    std::optional<QString> output;
    for (const auto& d : outputs)
        if (settings.outputDeviceId ? d.id == *settings.outputDeviceId : d.id == QLatin1String("default"))
            output = d.id;
    if (!output && !settings.outputDeviceId && !outputs.isEmpty())
        output = outputs.first().id;
    if (output)
        co_await room_->setAudioOutputDevice(*output);
}

// ---- camera -------------------------------------------------------------------------------------

QCoro::Task<void> LiveKitVoiceRoom::setCameraEnabled(bool enabled)
{
    auto local = room_->localParticipant();
    if (!local)
        co_return;
    const RoomOptions options = roomOptions();
    co_await local->setCameraEnabled(enabled, options.camera, options.videoPublish);
    if (!enabled) {
        // The forgotten id makes the next cycleCamera count from the first camera again, and the
        // null track tells listeners that the local picture is gone.
        cameraDeviceId_.reset();
        localCameraTrack_.add(nullptr);
        co_return;
    }
    try {
        co_await capCameraEncoder();
    } catch (const std::exception&) {
        // The cap is best effort.
    }
    auto pub = localPublication(TrackSource::Camera);
    localCameraTrack_.add(pub ? pub->track() : nullptr);
}

QCoro::Task<void> LiveKitVoiceRoom::capCameraEncoder()
{
    auto pub = localPublication(TrackSource::Camera);
    auto track = pub ? std::dynamic_pointer_cast<LocalMediaTrack>(pub->track()) : nullptr;
    if (!track)
        co_return;
    QList<SenderEncoding> encodings = co_await track->senderParameters();
    if (encodings.isEmpty())
        co_return;
    // A reference into the list, so the change goes out with it. Lower layers keep their limits:
    // with maxima of 150000, 500000 and 1700000, only the third is set to 2000000 and 30 frames
    // per second.
    SenderEncoding& top = encodings[highestLayer(encodings)];
    const bool changed = top.maxBitrate != 2'000'000 || top.maxFramerate != 30.0;
    top.maxBitrate = 2'000'000;
    top.maxFramerate = 30.0;
    if (changed)
        co_await track->setSenderParameters(encodings);
}

QCoro::Task<void> LiveKitVoiceRoom::switchCamera(QString deviceId)
{
    auto pub = localPublication(TrackSource::Camera);
    auto track = pub ? std::dynamic_pointer_cast<LocalMediaTrack>(pub->track()) : nullptr;
    if (!track || track->kind() != TrackKind::Video)
        co_return;
    co_await track->switchDevice(deviceId);
    // Stored only after the switch went through: a throw from switchDevice leaves the former id in
    // place for the next cycleCamera.
    cameraDeviceId_ = deviceId;
    localCameraTrack_.add(track);
}

QCoro::Task<QList<MediaDevice>> LiveKitVoiceRoom::availableCameras()
{
    co_return co_await engine_.videoInputs();
}

QCoro::Task<void> LiveKitVoiceRoom::cycleCamera()
{
    QStringList ids;
    for (const auto& d : co_await availableCameras())
        ids.append(d.id);
    if (auto next = nextCameraDeviceId(ids, cameraDeviceId_))
        co_await switchCamera(*next);
}

// ---- screen share -------------------------------------------------------------------------------

QCoro::Task<void> LiveKitVoiceRoom::setScreenShareEnabled(bool enabled, std::optional<ScreenShareRequest> quality)
{
    auto local = room_->localParticipant();
    if (!enabled) {
        if (!local)
            co_return;
        co_await local->setScreenShareEnabled(false, {}, {});
        for (const auto& pub : local->publications())
            if (pub->source() == TrackSource::ScreenShareAudio)
                co_await local->unpublish(pub);
        co_return;
    }
    const ScreenShareRequest q = quality.value_or(ScreenShareRequest{});
    VideoCaptureOptions capture{q.width, q.height, q.fps, q.maxBitrate, std::nullopt, q.sourceId, q.captureAudio, true};
    VideoPublishOptions publish;
    // No codec and auto both mean vp8; another name is passed on unchanged and is not checked
    // here.
    publish.codec = !q.codec || *q.codec == QLatin1String("auto") ? QStringLiteral("vp8") : *q.codec;
    if (quality) {
        publish.maxFramerate = q.fps;
        publish.maxBitrate = q.maxBitrate;
    }
    publish.simulcast = false;
    publish.backupCodec = QStringLiteral("vp8");
    publish.degradationPreference = DegradationPreference::MaintainFramerateAndResolution;
    if (!local)
        co_return;
    // With sound, the picture and the audio arrive as separate tracks and each is published under
    // its own source. That is why stopping the share also looks for the audio publication.
    if (q.captureAudio) {
        const auto tracks = co_await local->createScreenTracks(capture);
        for (const auto& t : tracks) {
            if (t->kind() == TrackKind::Video)
                co_await local->publishVideo(t, TrackSource::ScreenShare, publish);
            else
                co_await local->publishAudio(t, TrackSource::ScreenShareAudio, roomOptions().audioPublish);
        }
    } else {
        co_await local->setScreenShareEnabled(true, capture, publish);
    }
    // Not awaited, because the tuner may wait about two seconds for the publication while the
    // share is already running. Without a quality it gets a size of 2560 by 1440 and no bitrate or
    // frame rate, so it leaves those two as they are.
    detach(tuneScreenshareEncoder(quality ? q.width : 2560, quality ? q.height : 1440,
                                  quality ? std::optional<qint64>(q.maxBitrate) : std::nullopt,
                                  quality ? std::optional<int>(q.fps) : std::nullopt),
           "tune the screen-share encoder");
}

QCoro::Task<void> LiveKitVoiceRoom::tuneScreenshareEncoder(int targetWidth, int targetHeight, std::optional<qint64> maxBitrate,
                                                           std::optional<int> fps)
{
    targetWidth_ = targetWidth;
    targetHeight_ = targetHeight;
    const AliveToken alive = alive_.token();
    std::shared_ptr<LocalMediaTrack> track;
    // The publication may not be there yet, so it is looked up as many as 20 times, 100 ms apart,
    // about 2 s in all. The alive test follows each delay because the next round reads members
    // again.
    for (int attempt = 0; attempt < 20 && !track; ++attempt) {
        if (auto pub = localPublication(TrackSource::ScreenShare))
            track = std::dynamic_pointer_cast<LocalMediaTrack>(pub->track());
        if (!track) {
            co_await ClockDelay{std::chrono::milliseconds(100)};
            if (!alive)
                co_return;
        }
    }
    if (!track || track->kind() != TrackKind::Video)
        co_return;
    try {
        co_await track->setDegradationPreference(DegradationPreference::MaintainFramerateAndResolution);
    } catch (const std::exception&) {
    }
    QList<SenderEncoding> encodings = co_await track->senderParameters();
    if (encodings.isEmpty())
        co_return;
    bool changed = false;
    // Writes a field only if it differs and remembers that it did, so an encoder already tuned is
    // not sent the same parameters again.
    auto set = [&changed](auto& field, auto value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    // Every encoding gets the same limits here, unlike updateScreenshareEncoding, which sets
    // bitrate and frame rate on the top one only. A maximum of 4000000 brings a minimum of
    // 2800000.
    for (SenderEncoding& e : encodings) {
        if (maxBitrate) {
            set(e.maxBitrate, std::optional<qint64>(*maxBitrate));
            if (auto min = screenshareMinBitrate(*maxBitrate))
                set(e.minBitrate, std::optional<qint64>(*min));
        }
        if (fps)
            set(e.maxFramerate, std::optional<double>(*fps));
        set(e.scaleResolutionDownTo, std::optional<QSize>(QSize(targetWidth, targetHeight)));
        // An unset factor already counts as 1.0 and stays unset; a factor of 2.0 is put back to
        // 1.0 so that it does not shrink the picture besides the target size.
        if (e.scaleResolutionDownBy.value_or(1.0) != 1.0)
            set(e.scaleResolutionDownBy, std::optional<double>(1.0));
    }
    if (changed)
        co_await track->setSenderParameters(encodings);
}

QCoro::Task<bool> LiveKitVoiceRoom::updateScreenshareEncoding(qint64 maxBitrate, int fps, int height, int width)
{
    // Changes a running share without publishing it again. Unlike the tuner it does not wait: with
    // no share published yet, the answer is false at once.
    auto pub = localPublication(TrackSource::ScreenShare);
    auto track = pub ? std::dynamic_pointer_cast<LocalMediaTrack>(pub->track()) : nullptr;
    if (!track || track->kind() != TrackKind::Video)
        co_return false;
    QList<SenderEncoding> encodings = co_await track->senderParameters();
    if (encodings.isEmpty())
        co_return false;
    SenderEncoding& top = encodings[highestLayer(encodings)];
    top.maxBitrate = maxBitrate;
    if (auto min = screenshareMinBitrate(maxBitrate))
        top.minBitrate = *min;
    top.maxFramerate = fps;
    targetWidth_ = width;
    targetHeight_ = height;
    for (SenderEncoding& e : encodings) {
        e.scaleResolutionDownTo = QSize(width, height);
        e.scaleResolutionDownBy = 1.0;
    }
    co_return co_await track->setSenderParameters(encodings);
}

// Gives codec names in the sender's order, without repeats and with auto first. The types
// video/VP8, video/rtx, video/H264 and video/VP8 give auto, vp8 and h264, because case is folded
// and rtx is not in the known list.
QStringList media::screenshareCodecChoices(const QStringList& senderMimeTypes)
{
    static const QStringList known{QStringLiteral("vp8"), QStringLiteral("vp9"), QStringLiteral("h264"), QStringLiteral("h265"),
                                   QStringLiteral("av1")};
    QStringList names;
    for (const QString& mime : senderMimeTypes) {
        const QString lower = mime.toLower();
        if (!lower.startsWith(QLatin1String("video/")))
            continue;
        const QString name = lower.mid(6);
        if (known.contains(name) && !names.contains(name))
            names.append(name);
    }
    // Nothing was recognised, so a fixed list is offered. It leaves out h265, which appears only
    // when the sender names it.
    if (names.isEmpty())
        return {QStringLiteral("auto"), QStringLiteral("h264"), QStringLiteral("vp8"), QStringLiteral("vp9"), QStringLiteral("av1")};
    names.prepend(QStringLiteral("auto"));
    return names;
}

// The order follows the room client; the known list only filters. If nothing passes, the result is
// auto alone, with no fixed list as in screenshareCodecChoices.
QStringList LiveKitVoiceRoom::supportedPublishCodecs() const
{
    static const QStringList known{QStringLiteral("vp8"), QStringLiteral("h264"), QStringLiteral("h265"), QStringLiteral("vp9"),
                                   QStringLiteral("av1")};
    QStringList out{QStringLiteral("auto")};
    for (const QString& mime : room_->enabledPublishCodecs()) {
        const QString lower = mime.toLower();
        if (!lower.startsWith(QLatin1String("video/")))
            continue;
        const QString name = lower.mid(6);
        if (known.contains(name))
            out.append(name);
    }
    return out;
}

// ---- screen-share statistics --------------------------------------------------------------------

void LiveKitVoiceRoom::wireScreenshareStats()
{
    // What belongs to the former track is dropped before the next one is attached. Old totals
    // would otherwise make the new track's first sample a difference between two unrelated
    // counters.
    QObject::disconnect(statsListener_);
    ++statsGeneration_;
    prevBytes_.reset();
    prevFrames_.reset();
    prevSampleMs_.reset();
    probe_ = {};
    auto pub = localPublication(TrackSource::ScreenShare);
    auto track = pub ? std::dynamic_pointer_cast<LocalMediaTrack>(pub->track()) : nullptr;
    if (track && track->kind() != TrackKind::Video)
        track.reset();
    statsTrack_ = track;
    localScreenTrack_.add(track);
    if (track)
        statsListener_ = QObject::connect(track.get(), &LocalMediaTrack::senderStats, this, &LiveKitVoiceRoom::onSenderStats);
}

void LiveKitVoiceRoom::onSenderStats(const QList<SenderLayerStats>& layers)
{
    if (layers.isEmpty())
        return;
    // Bytes and frames are summed over the layers for the computed rates, while the descriptive
    // fields come from the layer that has sent the most. Layers with 100 and 900 bytes give a
    // total of 1000 and the second as top.
    qsizetype top = 0;
    qint64 bytes = 0;
    qint64 frames = 0;
    for (qsizetype i = 0; i < layers.size(); ++i) {
        if (layers[i].bytesSent.value_or(0) > layers[top].bytesSent.value_or(0))
            top = i;
        bytes += layers[i].bytesSent.value_or(0);
        frames += layers[i].framesSent.value_or(0);
    }
    const SenderLayerStats& layer = layers[top];
    const qint64 now = Clock::instance().nowMs();
    ScreenshareDebugStats s;
    const qint64 t = prevSampleMs_ ? now - *prevSampleMs_ : 0;
    // The factor 8000 turns bytes per millisecond into bits per second: 250000 more bytes in 2000
    // ms give 1000000. A total that stands still or falls leaves the bitrate unset.
    if (prevBytes_ && t >= 1 && bytes - *prevBytes_ >= 1)
        s.sentBitrate = std::llround(double(bytes - *prevBytes_) * 8000.0 / double(t));
    s.frameRate = layer.framesPerSecond;
    // The layer's own rate is preferred. If it is missing or zero, the frame totals are used: 30
    // new frames in 2000 ms give 15.
    if ((!s.frameRate || *s.frameRate == 0) && t > 0 && prevFrames_ && frames - *prevFrames_ > 0)
        s.frameRate = double(frames - *prevFrames_) * 1000.0 / double(t);
    prevBytes_ = bytes;
    prevFrames_ = frames;
    prevSampleMs_ = now;
    // The copy comes before the probe starts, because a QCoro task runs at once up to its first
    // suspension and could replace probe_ before the record is filled.
    const Probe earlier = probe_; // a record carries what earlier probes found
    if (auto track = statsTrack_.lock(); track && !probing_)
        detach(probeScreenshare(track), "probe the screen share");

    if (layer.roundTripTime)
        s.roundTripMs = *layer.roundTripTime * 1000;
    if (layer.jitter)
        s.jitterMs = *layer.jitter * 1000;
    s.nackCount = layer.nackCount;
    s.pliCount = layer.pliCount;
    s.firCount = layer.firCount;
    auto text = [](const QString& v) { return v.isEmpty() ? std::nullopt : std::optional<QString>(v); };
    s.codecMime = text(layer.codecMimeType);
    s.encoderImplementation = text(layer.encoderImplementation);
    s.qualityLimitationReason = text(layer.qualityLimitationReason);
    s.frameWidth = layer.frameWidth;
    s.frameHeight = layer.frameHeight;
    s.sourceFrameRate = earlier.sourceFrameRate;
    s.scaleDownBy = earlier.scaleDownBy;
    s.availableOutgoingBitrate = earlier.availableOutgoingBitrate;
    s.encodingMaxBitrate = earlier.encodingMaxBitrate;
    s.encodingMinBitrate = earlier.encodingMinBitrate;
    s.targetWidth = targetWidth_;
    s.targetHeight = targetHeight_;
    screenshareStats_.add(s);
}

QCoro::Task<void> LiveKitVoiceRoom::probeScreenshare(std::shared_ptr<LocalMediaTrack> track)
{
    probing_ = true;
    const quint64 generation = statsGeneration_;
    const AliveToken alive = alive_.token();
    Probe result;
    try {
        const QList<SenderEncoding> encodings = co_await track->senderParameters();
        if (!encodings.isEmpty()) {
            result.scaleDownBy = encodings.first().scaleResolutionDownBy;
            result.encodingMaxBitrate = encodings.first().maxBitrate;
            result.encodingMinBitrate = encodings.first().minBitrate;
        }
        const QList<StatsEntry> report = co_await room_->publisherStatsReport();
        for (const StatsEntry& e : report) {
            // The first pair that is nominated or succeeded and has a positive estimate is used. A
            // missing estimate converts to 0, so that pair is passed over.
            if (e.type == QLatin1String("candidate-pair") && !result.availableOutgoingBitrate) {
                const bool usable = e.values.value(QStringLiteral("nominated")).toBool() ||
                                    e.values.value(QStringLiteral("state")).toString() == QLatin1String("succeeded");
                const double bitrate = e.values.value(QStringLiteral("availableOutgoingBitrate")).toDouble();
                if (usable && bitrate > 0)
                    result.availableOutgoingBitrate = std::llround(bitrate);
            } else if (e.type == QLatin1String("media-source") && !result.sourceFrameRate) {
                const QVariant kind = e.values.value(QStringLiteral("kind"));
                const QVariant trackId = e.values.value(QStringLiteral("trackIdentifier"));
                // Entries that omit the kind or the track id are accepted, but one that states
                // either must match this video track, or a camera's source could be taken for the
                // share.
                if ((!kind.isValid() || kind.toString() == QLatin1String("video")) &&
                    (!trackId.isValid() || trackId.toString() == track->id())) {
                    const QVariant fps = e.values.value(QStringLiteral("framesPerSecond"));
                    if (fps.isValid())
                        result.sourceFrameRate = fps.toDouble();
                    else
                        break; // the first matching entry decides
                }
            }
        }
    } catch (const std::exception&) {
        // probe_ is not touched, so records go on with the values they had, and clearing probing_
        // lets a later sample try again.
        result = {};
        if (alive)
            probing_ = false;
        co_return;
    }
    if (!alive)
        co_return;
    // Cleared even when the result is dropped below; otherwise no further probe would start.
    probing_ = false;
    // A result from before a rewiring describes the former track, so it is kept out of the new
    // share's records.
    if (generation == statsGeneration_)
        probe_ = result;
}

} // namespace ch
