#include "shared/widgets/ImageFiles.h"

#include "shared/widgets/ShapedImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace ch {

QVariantMap ImageFiles::readImage(const QUrl& file) const
{
    const auto failure = [](const QString& text) { return QVariantMap{{QStringLiteral("error"), text}}; };
    QFile in(file.isLocalFile() ? file.toLocalFile() : file.toString());
    if (!in.open(QIODevice::ReadOnly))
        return failure(tr("The file could not be read"));
    if (in.size() > maxFileBytes)
        return failure(tr("This image is too large (at most 20 MB)"));
    const QByteArray bytes = in.read(maxFileBytes + 1);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return failure(tr("This file is not an image"));
    if (size.width() > maxSide || size.height() > maxSide)
        return failure(tr("This image is too large (at most 20 MB)"));
    return {{QStringLiteral("bytes"), bytes}};
}

QByteArray ImageFiles::cropSquare(const QByteArray& bytes, const QRectF& source) const
{
    const QImage image = ShapedImage::decode(bytes, maxSide);
    if (image.isNull())
        return {};
    const QRect square = source.toAlignedRect().intersected(image.rect());
    if (square.isEmpty())
        return {};
    QImage cut = image.copy(square).scaled(croppedSide, croppedSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // JPEG has no transparency: what was transparent turns white rather than black.
    QImage flat(cut.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, cut);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    if (!writer.write(flat))
        return {};
    return out;
}

} // namespace ch
