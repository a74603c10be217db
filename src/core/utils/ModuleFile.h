#pragma once

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

namespace ch {

// Where a module of ours opened at run time lies: beside the executable when installed, in the
// build tree (`buildDir`) for tests and benchmarks.
inline QString moduleFile(const QString& name, const char* buildDir)
{
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
        if (QFileInfo::exists(beside))
            return beside;
    }
    return QString::fromUtf8(buildDir) + QLatin1Char('/') + name;
}

} // namespace ch
