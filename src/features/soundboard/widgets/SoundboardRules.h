#pragma once

#include "models/Soundboard.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace ch::soundboardrules {

// ---- what the panel lists

// The ready sounds whose lower-case name contains `query` (already lower case; empty: all), in
// list order.
QList<SoundboardSound> filterSounds(const QList<SoundboardSound>& sounds, const QString& query);
// Combos are listed whatever the state of their steps.
QList<SoundboardCombo> filterCombos(const QList<SoundboardCombo>& combos, const QString& query);
// The user's favourites that are ready, by their position; an own sound stands for a server sound
// with the same id.
QList<SoundboardSound> favoriteSounds(const SoundboardLibrary& library, const QString& query);
bool isFavorite(const SoundboardLibrary& library, const QString& soundId);
// The whole favourites list after toggling one sound (removed when present, else appended),
// numbered 1..n. Entries whose sounds are not shown are kept as they are.
QList<SoundboardFavoriteEntry> toggledFavorites(const QList<SoundboardFavoriteEntry>& favorites,
                                                const QString& soundId);

// The ready sounds of the user's other servers, grouped by server name (or id), groups in the
// order of their first sound; the query matches the sound's or the server's name.
struct SoundGroup {
    QString title;
    QList<SoundboardSound> sounds;
};
QList<SoundGroup> otherServerGroups(const QList<SoundboardSound>& usable, const QString& serverId,
                                    const QString& query);

// ---- the edit dialog

// The volume the dialog starts from: the stored one held within 0..2.
double editableVolume(const SoundboardSound& sound);
// Only what changed; a non-empty name is always sent, an empty one never.
SoundboardPatchSoundRequest editPatch(const SoundboardSound& sound, const QString& nameText, const QString& emoji,
                                      double volume);

// ---- the upload sheet

// The content type of an upload by the file's extension (any case); "application/octet-stream"
// for anything unknown.
QString mimeFor(const QString& fileName);
// The extension in lower case; "mp4" without one (the video preview's temporary file).
QString videoExtension(const QString& fileName);
// The text a failure's wording is judged by: a transport answer's "detail", else the error's text
// form (kind, status and message for REST errors); empty for none.
QString errorSubject(const std::exception_ptr& error);
// The user's words for an upload failure judged by `subject`. With the server's size limit known
// the too-large text names that limit rather than a fixed one.
QString uploadErrorText(const QString& subject, std::optional<qint64> maxFileBytes = std::nullopt);

// ---- small formats

// "64 KB" below 1 MiB, else "1.0 MB".
QString formatFileSize(qint64 bytes);
// "+1.5 dB", "-2.0 dB".
QString loudnessLabel(double db);
// "100%".
QString volumePercent(double volume);
// Sound "Caw" is ready! (the same words in every language).
QString readyText(const QString& name);

} // namespace ch::soundboardrules
