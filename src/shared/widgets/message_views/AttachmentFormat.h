#pragma once

// The small rules of the attachment views: the file type badge's classification, the size and
// name texts, the times of the players and their waveform bars.

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>

#include <chrono>

namespace ch {

struct FileTypeInfo {
    enum class Glyph { Document, Archive, Spreadsheet, Presentation, Code, Executable, MobileApp, DiskImage, Binary,
                       Audio, File };
    Glyph glyph = Glyph::File;
    QColor color;
    QString label;
    bool operator==(const FileTypeInfo&) const = default;
};

FileTypeInfo fileTypeInfo(const QString& mimeType, const QString& filename);
// The badge label: longer than four characters it is cut to three and "…".
QString badgeLabel(const QString& label);

// "512B", "3.4KB", "1.5MB".
QString attachmentSizeText(qint64 bytes);
// A name of more than 30 characters is cut to 27 and "...".
QString attachmentNameText(const QString& name);

// Voice messages: minutes without a leading zero, seconds in two digits ("0:07", "61:30").
QString voiceTimeText(std::chrono::milliseconds t);
// Audio files: minutes and seconds in two digits each; hours come first when there are any
// ("03:07", "1:05:00").
QString audioTimeText(std::chrono::milliseconds t);

// The bars of a voice message: the server's peaks (0..100) as 0..1, else 32 flat bars.
QList<double> voiceBars(const QList<qint64>& peaks);
// The decorative bars of an audio file, the same for the same seed text.
QList<double> audioBars(const QString& seed);

} // namespace ch
