// The zip module's entry called directly: the fuzzer links the module's source instead of opening
// the shared module at run time.
#include "shared/widgets/model_3d/ZipArchive.h"

extern "C" ch::ZipArchive* corvidhall_zip_open(QIODevice* device);

namespace ch {

std::unique_ptr<ZipArchive> openZipArchive(QIODevice* device)
{
    return std::unique_ptr<ZipArchive>(corvidhall_zip_open(device));
}

} // namespace ch
