/*
 * Turns screen share statistics into display text and holds the label, rounding and bitrate
 * helpers for it. The functions keep no state. Row labels are translated, while units and fallback
 * values are fixed text. A missing value shows as a dash, a question mark, 0 or "none", depending
 * on the row.
 */
#include "features/voice/widgets/ScreenshareStatsText.h"

#include <QCoreApplication>

#include <cmath>

namespace ch {

namespace {

const QString kDash = QStringLiteral("—");

// Looked up at each call, so labels follow the translators installed at that moment. The context
// must match the one in the translation catalogue, otherwise Qt returns the source text.
QString text(const char* source)
{
    return QCoreApplication::translate("ScreenshareStatsPanel", source);
}

bool containsAny(const QString& haystack, std::initializer_list<const char*> needles, Qt::CaseSensitivity cs)
{
    for (const char* n : needles)
        if (haystack.contains(QLatin1String(n), cs))
            return true;
    return false;
}

// Counts 1000 bits to the kilobit: 1234500 gives 1234.5 and shows as "1235 kbps".
QString kbps(qint64 bits)
{
    return QString::number(roundHalfAway(double(bits) / 1000)) + QStringLiteral(" kbps");
}

QString side(const std::optional<int>& v)
{
    return v ? QString::number(*v) : QStringLiteral("?");
}

} // namespace

qint64 roundHalfAway(double value)
{
    return qint64(std::round(value)); // std::round rounds halves away from zero
}

QString screenshareEncoderLabel(const std::optional<QString>& name)
{
    if (!name || name->isEmpty())
        return kDash;
    // Only the comparison uses the lower-case copy, so needles must be lower case; the label keeps
    // the name's own spelling. A name such as "FFmpeg VAAPI" matches both lists and gets " (HW)"
    // because that list is tested first.
    const QString lower = name->toLower();
    if (containsAny(lower, {"nvenc", "vaapi", "videotoolbox", "mediafoundation", "qsv", "external", "d3d11", "mediacodec"},
                    Qt::CaseSensitive))
        return *name + QStringLiteral(" (HW)");
    if (containsAny(lower, {"openh264", "libvpx", "libaom", "libx264", "ffmpeg", "internal"}, Qt::CaseSensitive))
        return *name + QStringLiteral(" (SW)");
    return *name;
}

QString screenshareDecoderLabel(const std::optional<QString>& name)
{
    if (!name)
        return kDash;
    // Compared as spelled, unlike the encoder names: "VideoToolbox" gives "HW", but "videotoolbox"
    // would come back unchanged.
    if (containsAny(*name, {"VideoToolbox", "MediaCodec", "D3D11"}, Qt::CaseSensitive))
        return QStringLiteral("HW");
    if (containsAny(*name, {"libvpx", "libaom", "openh264"}, Qt::CaseSensitive))
        return QStringLiteral("SW (CPU)");
    return *name;
}

qint64 receivedBitrate(qint64 previousBytes, qint64 elapsedMs, qint64 bytes)
{
    // A counter that went backwards, as after a restart, gives 0 instead of a negative rate, and
    // the time test keeps the division below from a zero divisor.
    if (elapsedMs <= 0 || bytes - previousBytes <= 0)
        return 0;
    // 8 bits per byte times 1000 ms per second makes 8000: 125000 bytes in 2000 ms are 500000 bits
    // per second.
    return roundHalfAway(double(bytes - previousBytes) * 8000.0 / double(elapsedMs));
}

QList<QPair<QString, QString>> screenshareSenderRows(const media::ScreenshareDebugStats& s)
{
    QString codec = kDash;
    if (s.codecMime) {
        codec = *s.codecMime;
        // "video/VP8" becomes "VP8"; a string without that prefix is shown whole.
        const int at = int(codec.indexOf(QLatin1String("video/")));
        if (at >= 0)
            codec.remove(at, 6);
    }
    QString encoding = kDash;
    // One known bound is enough: a maximum of 2500000 alone reads "— / 2500 kbps", while neither
    // bound leaves a single dash.
    if (s.encodingMinBitrate || s.encodingMaxBitrate) {
        const auto part = [](const std::optional<qint64>& v) {
            return v ? QString::number(roundHalfAway(double(*v) / 1000)) : QStringLiteral("—");
        };
        encoding = part(s.encodingMinBitrate) + QStringLiteral(" / ") + part(s.encodingMaxBitrate) + QStringLiteral(" kbps");
    }
    const auto count = [](const std::optional<qint64>& v) { return QString::number(v.value_or(0)); };
    // The list order is the row order. A target needs a width of at least 1, but its height may be
    // missing, as in "1280×?"; a resolution with neither side known reads "?×?".
    return {
        {text("Source"), kDash},
        {text("Target"), s.targetWidth && *s.targetWidth >= 1
                             ? QString::number(*s.targetWidth) + QStringLiteral("×") + side(s.targetHeight)
                             : kDash},
        {text("Scale"), s.scaleDownBy ? QString::number(*s.scaleDownBy, 'f', 2) + QStringLiteral("×") : kDash},
        {text("Resolution"), side(s.frameWidth) + QStringLiteral("×") + side(s.frameHeight)},
        {text("Codec"), codec},
        {text("Encoder"), screenshareEncoderLabel(s.encoderImplementation)},
        {text("Bitrate"), kbps(s.sentBitrate)},
        {text("BWE estimate"), s.availableOutgoingBitrate ? kbps(*s.availableOutgoingBitrate) : kDash},
        {text("Encoding min/max"), encoding},
        {text("Frame rate"), s.frameRate ? QString::number(*s.frameRate, 'f', 1) : kDash},
        {text("Round-trip time"), s.roundTripMs ? QString::number(roundHalfAway(*s.roundTripMs)) + QStringLiteral(" ms") : kDash},
        {text("Jitter"), s.jitterMs ? QString::number(*s.jitterMs, 'f', 1) + QStringLiteral(" ms") : kDash},
        {text("NACK / PLI / FIR"), count(s.nackCount) + QStringLiteral(" / ") + count(s.pliCount) + QStringLiteral(" / ") + count(s.firCount)},
        {text("Limited by"), s.qualityLimitationReason.value_or(QStringLiteral("none"))},
    };
}

} // namespace ch
