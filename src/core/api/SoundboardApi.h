#pragma once

#include "models/Soundboard.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

namespace ch {

// The content type of an audio upload by its file name's extension (after the last ".", the whole
// name without one), compared in lower case; unknown extensions give "audio/octet-stream".
inline QByteArray audioMime(const QString& fileName)
{
    const QString extension = fileName.mid(fileName.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (extension == QLatin1String("mp3"))
        return "audio/mpeg";
    if (extension == QLatin1String("ogg"))
        return "audio/ogg";
    if (extension == QLatin1String("wav"))
        return "audio/wav";
    if (extension == QLatin1String("flac"))
        return "audio/flac";
    if (extension == QLatin1String("m4a"))
        return "audio/mp4";
    return "audio/octet-stream";
}

// The soundboard area of the REST client: a server's sounds on the selected community server, the
// user's own sounds on the global service.
class SoundboardApi {
public:
    virtual ~SoundboardApi() = default;

    // Selected community server.
    virtual QCoro::Task<SoundboardLibrary> getSoundboardLibrary(QString serverId) = 0;
    virtual QCoro::Task<SoundboardServerSettings> getSoundboardSettings(QString serverId) = 0;
    virtual QCoro::Task<SoundboardServerSettings> patchSoundboardSettings(QString serverId,
                                                                          SoundboardSettingsPatch patch) = 0;
    // On `csUrl`'s community server when given: a server's join sound lives on its own backend,
    // whichever server is selected.
    virtual QCoro::Task<SoundboardEntranceSettings> getEntrance(QString serverId,
                                                                std::optional<QString> csUrl = std::nullopt) = 0;
    virtual QCoro::Task<void> putEntrance(QString serverId, SoundboardEntranceRequest request,
                                          std::optional<QString> csUrl = std::nullopt) = 0;
    virtual QCoro::Task<SoundboardUploadToken> getSoundboardUploadToken(QString serverId) = 0;
    virtual QCoro::Task<SoundboardAnalyzeResponse> analyzeSound(QString serverId, QByteArray bytes,
                                                                QString fileName) = 0;
    virtual QCoro::Task<SoundboardSoundCreated> finalizeSound(QString serverId, SoundboardFinalizeRequest request) = 0;
    virtual QCoro::Task<void> patchSound(QString serverId, QString soundId, SoundboardPatchSoundRequest request) = 0;
    virtual QCoro::Task<void> deleteSound(QString serverId, QString soundId) = 0;
    virtual QCoro::Task<SoundboardSound> getSoundStatus(QString soundId) = 0;
    virtual QCoro::Task<void> playSound(QString serverId, QString channelId, SoundboardPlayRequest request) = 0;
    // Goes to the selected community server although its path names the user.
    virtual QCoro::Task<void> putFavorites(QList<SoundboardFavoriteEntry> entries) = 0;
    virtual QCoro::Task<QList<SoundboardSound>> getUsableSounds() = 0;

    // Global service.
    virtual QCoro::Task<QList<SoundboardSound>> getUserSounds() = 0;
    virtual QCoro::Task<SoundboardSound> getUserSoundStatus(QString soundId) = 0;
    virtual QCoro::Task<SoundboardEntranceSettings> getGlobalEntrance() = 0;
    virtual QCoro::Task<void> putGlobalEntrance(SoundboardEntranceRequest request) = 0;
    virtual QCoro::Task<SoundboardUploadToken> getUserUploadToken() = 0;
    virtual QCoro::Task<SoundboardAnalyzeResponse> analyzeUserSound(QByteArray bytes, QString fileName) = 0;
    virtual QCoro::Task<SoundboardSoundCreated> finalizeUserSound(SoundboardFinalizeRequest request) = 0;
    virtual QCoro::Task<void> patchUserSound(QString soundId, SoundboardPatchSoundRequest request) = 0;
    virtual QCoro::Task<void> deleteUserSound(QString soundId) = 0;

    // The untouched file to an upload slot's address, with a client of its own (no base URL, no
    // bearer token); 120 s to send and 120 s to answer; only 2xx counts as stored.
    virtual QCoro::Task<void> putClip(QString uploadUrl, QByteArray bytes, QString contentType) = 0;
};

} // namespace ch
