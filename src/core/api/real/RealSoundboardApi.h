/*
 * Declares the SoundboardApi implementation, which serves both the boards of servers and the
 * user's own sounds. It keeps two guarded clients and no cached answers, so each read is a new
 * request. Calls that take a serverId go over cs_; most of those for the user's own board go over
 * global_.
 */
#pragma once

#include "core/api/GuardedHttpClient.h"
#include "core/api/SoundboardApi.h"

namespace ch {

class RealSoundboardApi final : public SoundboardApi {
public:
    // The order is cs, then global, the reverse of RealServerApi. The types are equal, so a swap
    // compiles and sends requests to the wrong place.
    RealSoundboardApi(GuardedHttpClient cs, GuardedHttpClient global);

    QCoro::Task<SoundboardLibrary> getSoundboardLibrary(QString serverId) override;
    QCoro::Task<SoundboardServerSettings> getSoundboardSettings(QString serverId) override;
    QCoro::Task<SoundboardServerSettings> patchSoundboardSettings(QString serverId,
                                                                  SoundboardSettingsPatch patch) override;
    // An unset or blank csUrl leaves the choice of server address to the client; otherwise it
    // applies to this one request.
    QCoro::Task<SoundboardEntranceSettings> getEntrance(QString serverId, std::optional<QString> csUrl) override;
    QCoro::Task<void> putEntrance(QString serverId, SoundboardEntranceRequest request,
                                  std::optional<QString> csUrl) override;
    QCoro::Task<SoundboardUploadToken> getSoundboardUploadToken(QString serverId) override;
    QCoro::Task<SoundboardAnalyzeResponse> analyzeSound(QString serverId, QByteArray bytes, QString fileName) override;
    QCoro::Task<SoundboardSoundCreated> finalizeSound(QString serverId, SoundboardFinalizeRequest request) override;
    QCoro::Task<void> patchSound(QString serverId, QString soundId, SoundboardPatchSoundRequest request) override;
    QCoro::Task<void> deleteSound(QString serverId, QString soundId) override;
    QCoro::Task<SoundboardSound> getSoundStatus(QString soundId) override;
    QCoro::Task<void> playSound(QString serverId, QString channelId, SoundboardPlayRequest request) override;
    // Takes the complete list, not a change to it, and an empty list is a valid input.
    QCoro::Task<void> putFavorites(QList<SoundboardFavoriteEntry> entries) override;
    QCoro::Task<QList<SoundboardSound>> getUsableSounds() override;

    QCoro::Task<QList<SoundboardSound>> getUserSounds() override;
    QCoro::Task<SoundboardSound> getUserSoundStatus(QString soundId) override;
    QCoro::Task<SoundboardEntranceSettings> getGlobalEntrance() override;
    QCoro::Task<void> putGlobalEntrance(SoundboardEntranceRequest request) override;
    QCoro::Task<SoundboardUploadToken> getUserUploadToken() override;
    QCoro::Task<SoundboardAnalyzeResponse> analyzeUserSound(QByteArray bytes, QString fileName) override;
    QCoro::Task<SoundboardSoundCreated> finalizeUserSound(SoundboardFinalizeRequest request) override;
    QCoro::Task<void> patchUserSound(QString soundId, SoundboardPatchSoundRequest request) override;
    QCoro::Task<void> deleteUserSound(QString soundId) override;
    // Uses neither of the stored clients. It throws before sending if the address is not http or
    // https with a host.
    QCoro::Task<void> putClip(QString uploadUrl, QByteArray bytes, QString contentType) override;

private:
    // The coroutines reach these through this, which does not keep the object alive, so its owner
    // must hold it until pending calls are done.
    GuardedHttpClient cs_;
    GuardedHttpClient global_;
};

} // namespace ch
