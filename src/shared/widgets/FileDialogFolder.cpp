/*
 * Takes the platform's pictures location only if it exists as a directory, since Qt can name a
 * folder that was never created.
 */
#include "shared/widgets/FileDialogFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ch {

QUrl FileDialogFolder::start()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const bool hasPictures = !pictures.isEmpty() && QFileInfo(pictures).isDir();
    return QUrl::fromLocalFile(hasPictures ? pictures : QDir::homePath());
}

} // namespace ch
