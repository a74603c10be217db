/*
 * Adapts QuaZip to the ZipArchive interface and exports a C function that hands out an opened
 * archive. The single QuaZip object holds the current position: next() moves it and openCurrent()
 * reads from it.
 */
#include "shared/widgets/model_3d/ZipArchive.h"

#include <QtGlobal>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace ch {
namespace {

class QuaZipArchive final : public ZipArchive {
public:
    explicit QuaZipArchive(QIODevice* device) : zip_(device) {}

    bool open() { return zip_.open(QuaZip::mdUnzip); }

    bool next(ZipEntry& entry) override
    {
        // The first call goes to the first entry; started_ is set even if that fails, so later
        // calls do not rewind.
        const bool more = started_ ? zip_.goToNextFile() : zip_.goToFirstFile();
        started_ = true;
        if (!more)
            return false;
        QuaZipFileInfo64 info;
        if (!zip_.getCurrentFileInfo(&info)) {
            infoFailed_ = true;
            return false;
        }
        entry = {info.name, qint64(info.compressedSize), qint64(info.uncompressedSize)};
        return true;
    }

    std::unique_ptr<QIODevice> openCurrent() override
    {
        auto file = std::make_unique<QuaZipFile>(&zip_);
        if (!file->open(QIODevice::ReadOnly))
            return nullptr;
        return file;
    }

    // QuaZip resets its error at the end of the list, so a plain end is no failure.
    bool failed() const override { return infoFailed_ || zip_.getZipError() != UNZ_OK; }

private:
    QuaZip zip_;
    bool started_ = false;
    bool infoFailed_ = false;
};

} // namespace
} // namespace ch

extern "C" Q_DECL_EXPORT ch::ZipArchive* corvidhall_zip_open(QIODevice* device)
{
    auto archive = std::make_unique<ch::QuaZipArchive>(device);
    return archive->open() ? archive.release() : nullptr;
}
