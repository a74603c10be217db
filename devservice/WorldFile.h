#pragma once

#include <QByteArray>
#include <QString>

namespace ch::devservice {

class World;

// Keeps a world in an SQLite file across runs of the standalone service: the accounts, tokens,
// servers, messages and everything else the areas of the world keep (the live gateway sessions
// excepted). Tests use a fresh world in memory and never a file.
class WorldFile {
public:
    enum class Loaded {
        Restored,
        NoFile,
        Unreadable,    // not an SQLite file, or without a saved world
        OtherVersion,  // written by a service whose records have another shape
    };

    explicit WorldFile(QString path);

    // Fills `world`, which must be new and empty, from the file.
    Loaded load(World& world);
    // Writes the world when it differs from what was loaded or saved last; false when the file
    // cannot be written (see errorString).
    bool save(World& world);
    // Moves the file aside to `path` + ".old" (replacing an earlier one), so that a new world can
    // start while the old one stays for a look.
    bool setAside();
    bool remove();

    // The world's kept records as the file stores them: equal snapshots, equal worlds.
    static QByteArray snapshot(World& world);

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    QByteArray m_lastSaved;
};

}  // namespace ch::devservice
