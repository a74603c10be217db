#include "platform/SchemeRegistrar.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <stdexcept>

namespace ch::platform {
namespace {

// One argument of an Exec line: quoted, with the characters the desktop-entry format reserves
// inside quotes escaped, then escaped once more for the value (backslashes) and for the field
// codes (percent signs). No shell ever reads the line.
QString execArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return quoted;
}

QString readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void writeIfChanged(const QString& path, const QString& content)
{
    if (QFile::exists(path) && readAll(path) == content)
        return;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw std::runtime_error("cannot create the folder of " + path.toStdString());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

// mimeapps.list with `mime` pointing at `desktopFile` in its [Default Applications] group; every
// other line is kept as it was.
QString withDefaultHandler(const QString& current, const QString& mime, const QString& desktopFile)
{
    static const QString group = QStringLiteral("[Default Applications]");
    const QString entry = mime + u'=' + desktopFile;
    QStringList lines = current.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    qsizetype groupAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == group) {
            groupAt = i;
            break;
        }
    }
    if (groupAt < 0) {
        if (!lines.isEmpty())
            lines << QString();
        lines << group << entry;
        return lines.join(u'\n') + u'\n';
    }
    qsizetype end = groupAt + 1;
    while (end < lines.size() && !lines[end].trimmed().startsWith(u'['))
        ++end;
    for (qsizetype i = groupAt + 1; i < end; ++i) {
        if (lines[i].section(u'=', 0, 0).trimmed() == mime) {
            lines[i] = entry;
            return lines.join(u'\n') + u'\n';
        }
    }
    lines.insert(groupAt + 1, entry);
    return lines.join(u'\n') + u'\n';
}

} // namespace

QString schemeHandlerDesktopFileName()
{
    return QStringLiteral("corvidhall-url-handler.desktop");
}

QString schemeHandlerDesktopEntry(const QString& scheme, const QString& executablePath)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=CorvidHall\n"
                          "Exec=%1 %u\n"
                          "MimeType=x-scheme-handler/%2;\n"
                          "NoDisplay=true\n"
                          "Terminal=false\n")
        .arg(execArgument(executablePath), scheme);
}

void registerUrlScheme(const QString& scheme, const QString& executablePath)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dataHome.isEmpty() || configHome.isEmpty())
        throw std::runtime_error("no user data or configuration folder");
    writeIfChanged(dataHome + QStringLiteral("/applications/") + schemeHandlerDesktopFileName(),
                   schemeHandlerDesktopEntry(scheme, executablePath));
    const QString mimeApps = configHome + QStringLiteral("/mimeapps.list");
    writeIfChanged(mimeApps, withDefaultHandler(readAll(mimeApps), QStringLiteral("x-scheme-handler/") + scheme,
                                                schemeHandlerDesktopFileName()));
}

} // namespace ch::platform
