// Feeds arbitrary bytes to the three model readers under the limits the viewer uses. A reader
// must never crash or throw, and a mesh it gives must hold what it says.
#include "shared/widgets/model_3d/Mesh.h"
#include "shared/widgets/model_3d/ModelReaders.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(const std::optional<ch::Mesh>& mesh)
{
    if (!mesh)
        return;
    if (mesh->triangleCount <= 0 || mesh->positions.size() != std::size_t(mesh->triangleCount) * 9)
        std::abort();
    if (mesh->triColors && mesh->triColors->size() != std::size_t(mesh->triangleCount))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const ch::ParseLimits production;  // the viewer's ceilings
    check(ch::parseStl(bytes, production));
    check(ch::parseObj(bytes, production));
    check(ch::parse3mf(bytes, production));
    return 0;
}
