/*
 * Turns raw attachment data into what is shown for it: a file type badge, shortened texts, clock
 * times and waveform heights. The functions keep no state between calls and work from their
 * arguments alone. Negative times and peaks outside their range are clamped rather than refused.
 */
#include "shared/widgets/message_views/AttachmentFormat.h"

#include <QSet>
#include <QStringList>

#include <cmath>
#include <numbers>
#include <random>

namespace ch {

namespace {

// Compares whole strings and minds the case, so callers pass `ext` in lower case.
bool in(const QString& ext, std::initializer_list<const char*> list)
{
    for (const char* e : list)
        if (ext == QLatin1String(e))
            return true;
    return false;
}

// Looks for a part of the type, since office types carry the telling word inside a long name.
bool containsAny(const QString& mime, std::initializer_list<const char*> list)
{
    for (const char* e : list)
        if (mime.contains(QLatin1String(e)))
            return true;
    return false;
}

} // namespace

// The first group that matches decides, so the order of the checks is part of the result. Within
// most groups either the extension or the MIME type is enough: "a.docx" sent as text/plain is
// still a DOC-coloured document, because that check comes before the one for text.
FileTypeInfo fileTypeInfo(const QString& mimeType, const QString& filename)
{
    using G = FileTypeInfo::Glyph;
    // Only the last part counts: "a.tar.gz" gives "gz". Without a dot, or with nothing after it,
    // `ext` is empty, matches none of the lists and leaves the decision to the MIME type.
    const qsizetype dot = filename.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : filename.mid(dot + 1).toLower();
    const QString mime = mimeType.toLower();
    const QString upper = ext.toUpper();
    // The label prefers the real extension: a zip type with "x.7z" reads "7Z", and with a name
    // that has no extension "ZIP".
    const auto extOr = [&](const char* fallback) { return ext.isEmpty() ? QString::fromLatin1(fallback) : upper; };

    if (mime == QLatin1String("application/pdf") || ext == QLatin1String("pdf"))
        return {G::Document, QColor(0xFFE74C3C), QStringLiteral("PDF")};
    if (in(ext, {"zip", "rar", "7z", "gz", "tar", "bz2", "xz", "zst", "lz4"})
        || in(mime, {"application/zip", "application/x-7z-compressed", "application/x-rar-compressed", "application/gzip",
                     "application/x-tar"}))
        return {G::Archive, QColor(0xFFFFB74D), extOr("ZIP")};
    if (in(ext, {"doc", "docx", "odt", "rtf"}) || containsAny(mime, {"msword", "wordprocessingml"}))
        return {G::Document, QColor(0xFF2B579A), extOr("DOC")};
    if (in(ext, {"xls", "xlsx", "ods"}) || containsAny(mime, {"excel", "spreadsheetml"}))
        return {G::Spreadsheet, QColor(0xFF217346), extOr("XLS")};
    if (in(ext, {"ppt", "pptx", "odp"}) || containsAny(mime, {"powerpoint", "presentationml"}))
        return {G::Presentation, QColor(0xFFD24726), extOr("PPT")};
    // Has to stand before the text group, whose "text/" test would also take a file such as
    // "a.html" sent as text/html. Only the extension leads here, so `upper` is not empty.
    if (in(ext, {"js", "ts", "dart", "py", "rs", "go", "java", "kt", "swift", "cpp", "c", "h", "cs", "php", "rb", "sh",
                 "bash", "zsh", "html", "css", "scss", "vue", "jsx", "tsx"}))
        return {G::Code, QColor(0xFF7C4DFF), upper};
    if (in(ext, {"txt", "md", "log", "ini", "cfg", "toml", "yaml", "yml", "json", "xml", "csv"})
        || mime.startsWith(QLatin1String("text/")))
        return {G::Document, QColor(0xFFB9BBBE), extOr("TXT")};
    if (in(ext, {"exe", "msi", "com"}) || containsAny(mime, {"x-msdownload", "portable-executable"}))
        return {G::Executable, QColor(0xFFB9BBBE), QStringLiteral("EXE")};
    if (ext == QLatin1String("apk") || mime.contains(QLatin1String("android")))
        return {G::MobileApp, QColor(0xFF00E676), QStringLiteral("APK")};
    if (in(ext, {"dmg", "pkg"}))
        return {G::DiskImage, QColor(0xFFB9BBBE), QStringLiteral("DMG")};
    if (in(ext, {"deb", "rpm"}))
        return {G::Binary, QColor(0xFFB9BBBE), upper};
    if (in(ext, {"bin", "elf", "out"}) || containsAny(mime, {"x-executable", "x-elf"}))
        return {G::Binary, QColor(0xFFB9BBBE), extOr("BIN")};
    if (mime.startsWith(QLatin1String("audio/")) || in(ext, {"mp3", "ogg", "wav", "flac", "aac", "m4a"}))
        return {G::Audio, QColor(0xFF9B59B6), extOr("AUD")};
    return {G::File, QColor(0xFF72767D), extOr("FILE")};
}

QString badgeLabel(const QString& label)
{
    // The ellipsis is a single character, so a cut label has four again: "SWIFT" becomes "SWI…",
    // while "DOCX" stays.
    return label.size() > 4 ? label.left(3) + QChar(0x2026) : label;
}

QString attachmentSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral("B");
    if (bytes < 1024 * 1024)
        return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral("KB");
    // MB is the largest unit, so 2 GiB reads "2048.0MB".
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral("MB");
}

QString attachmentNameText(const QString& name)
{
    return name.size() > 30 ? name.left(27) + QStringLiteral("...") : name;
}

QString voiceTimeText(std::chrono::milliseconds t)
{
    // Part seconds are dropped, so 7999 ms reads "0:07"; a negative time counts as zero.
    const qint64 secs = std::max<qint64>(0, t.count() / 1000);
    return QString::number(secs / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(secs % 60, 2, 10, QLatin1Char('0'));
}

QString audioTimeText(std::chrono::milliseconds t)
{
    // Hours are shown when there are any: a 65-minute file reads 1:05:00, not 05:00.
    const qint64 secs = std::max<qint64>(0, t.count() / 1000);
    // The minutes wrap at 60 because the hours are put in front separately: 3900 s are 65 minutes,
    // which gives "05:00" here and "1:05:00" in the end.
    const QString mmss = QStringLiteral("%1:%2").arg((secs / 60) % 60, 2, 10, QLatin1Char('0')).arg(secs % 60, 2, 10, QLatin1Char('0'));
    return secs >= 3600 ? QString::number(secs / 3600) + QLatin1Char(':') + mmss : mmss;
}

QList<double> voiceBars(const QList<qint64>& peaks)
{
    QList<double> bars;
    if (peaks.isEmpty())
        return QList<double>(32, 0.12);
    bars.reserve(peaks.size());
    // Peaks outside 0 to 100 are clamped, so 140 gives 1.0 and -5 gives 0.0.
    for (qint64 p : peaks)
        bars.append(double(std::clamp<qint64>(p, 0, 100)) / 100.0);
    return bars;
}

QList<double> audioBars(const QString& seed)
{
    // The generator is local and seeded from the text's hash, so repeated calls do not influence
    // each other.
    std::mt19937 random(uint32_t(qHash(seed)));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    QList<double> bars;
    for (int i = 0; i < 48; ++i) {
        const double r = unit(random);
        // The random part lies between 0.15 and 0.85, and the sine arch scales it from 0.3 at the
        // first bar to 1.0 at bar 24. The first bar thus stays below about 0.26, a middle one can
        // reach 0.85.
        bars.append((r * 0.7 + 0.15) * (std::sin(std::numbers::pi * i / 48.0) * 0.7 + 0.3));
    }
    return bars;
}

} // namespace ch
