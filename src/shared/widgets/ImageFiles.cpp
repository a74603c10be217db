/*
 * Checks a picked file by its size, then by its image header, and hands back the undecoded bytes;
 * cutting the square decodes them afresh.
 */
#include "shared/widgets/ImageFiles.h"

#include "shared/widgets/ImageCropper.h"
#include "shared/widgets/ShapedImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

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
    // Asks for the size without decoding the pixels; a format whose reader reports none is refused
    // as no image.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return failure(tr("This file is not an image"));
    if (size.width() > maxSide || size.height() > maxSide)
        return failure(tr("This image is too large (at most 20 MB)"));
    return {{QStringLiteral("bytes"), bytes}};
}

QByteArray ImageFiles::cropSquare(const QByteArray& bytes, const QRectF& source) const
{
    // maxSide is also readImage()'s limit, so an image accepted there is not scaled down here and
    // `source` still matches its pixels. toAlignedRect() rounds outwards: 10.4 … 110.4 becomes 10
    // … 111.
    return ImageCropper::cropImage(ShapedImage::decode(bytes, maxSide), source.toAlignedRect(), croppedSide, false);
}

} // namespace ch
