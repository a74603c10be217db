/*
 * Looks up the zip module's factory on the first call and reuses that answer, null included, for
 * later calls.
 */
#include "shared/widgets/model_3d/ZipArchive.h"

#include "core/utils/ModuleFile.h"
#include "shared/widgets/model_3d/Model3dViewer.h"

#include <QLibrary>

namespace ch {

std::unique_ptr<ZipArchive> openZipArchive(QIODevice* device)
{
    static const ZipModuleEntry entry = [] {
        QLibrary library(moduleFile(QStringLiteral("libcorvidhall_zip.so"), CH_ZIP_MODULE_BUILD_DIR));
        const auto found = reinterpret_cast<ZipModuleEntry>(library.resolve(zipModuleEntry));
        if (!found)
            qCWarning(lcModel3d) << "the zip module cannot be loaded:" << library.errorString();
        // QLibrary does not unload when destroyed, so this pointer stays valid after `library` is
        // gone.
        return found;
    }();
    return std::unique_ptr<ZipArchive>(entry ? entry(device) : nullptr);
}

} // namespace ch
