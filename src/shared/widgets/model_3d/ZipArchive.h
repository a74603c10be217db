#pragma once

#include <QIODevice>
#include <QString>

#include <memory>

namespace ch {

// One entry of a zip archive as its directory describes it.
struct ZipEntry {
    QString name;
    qint64 compressedSize = 0;
    qint64 uncompressedSize = 0;
};

// A zip archive read entry by entry. The reader (QuaZip) lives in a module of ours opened on the
// first archive, so that a start-up that shows no 3MF model does not map it.
class ZipArchive {
public:
    virtual ~ZipArchive() = default;
    // Moves to the first entry, then to each next one; false at the end or on an error.
    virtual bool next(ZipEntry& entry) = 0;
    // The current entry's inflated bytes as a stream, or null when it cannot be opened. It must
    // be gone before next() is called.
    virtual std::unique_ptr<QIODevice> openCurrent() = 0;
    // Whether reading the directory failed (after next() has answered false).
    virtual bool failed() const = 0;
};

// Opens the archive held by `device`, which must outlive it. Null when it is no zip archive, or
// when the zip module cannot be opened (logged once).
std::unique_ptr<ZipArchive> openZipArchive(QIODevice* device);

// The module's one exported symbol; the caller owns what it returns.
inline constexpr char zipModuleEntry[] = "corvidhall_zip_open";
using ZipModuleEntry = ZipArchive* (*)(QIODevice* device);

} // namespace ch
