#pragma once

#include "core/state/AliveToken.h"
#include "core/state/KeyedListModel.h"
#include "core/state/Subscription.h"
#include "models/Soundboard.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

class ProviderContainer;

// The soundboard panel: the sources of one server's library (favourites, server sounds, the
// user's own sounds, combos, other servers' sounds), the search, and what a tap does. In play
// mode (a channel id given) a tap asks the server to play into that channel; in picking mode a
// tap only hands the sound back. The user's own sounds live on the global service, so their
// edits, deletes and status reads go there.
class SoundboardPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY inputsChanged)
    Q_PROPERTY(QString channelId READ channelId WRITE setChannelId NOTIFY inputsChanged)
    Q_PROPERTY(bool picking READ picking WRITE setPicking NOTIFY inputsChanged)
    Q_PROPERTY(QString currentSoundId READ currentSoundId WRITE setCurrentSoundId NOTIFY inputsChanged)
    // [{id, label}] of the rail, in order.
    Q_PROPERTY(QVariantList sources READ sources NOTIFY inputsChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY contentChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY contentChanged)
    // The spinner in place of everything: loading and no library held yet.
    Q_PROPERTY(bool loading READ loading NOTIFY contentChanged)
    Q_PROPERTY(bool otherLoading READ otherLoading NOTIFY contentChanged)
    // Tiles of the shown source: soundId, name, emoji, isVideo, thumbnailUrl, favorite, current,
    // isCombo. For other servers: one row per server with title and sounds.
    Q_PROPERTY(ch::KeyedListModel* tiles READ tiles CONSTANT)
    Q_PROPERTY(ch::KeyedListModel* groups READ groups CONSTANT)
    // Favourite toggling, edit and delete offered on the shown source's tiles.
    Q_PROPERTY(bool canFavorite READ canFavorite NOTIFY contentChanged)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY contentChanged)
public:
    explicit SoundboardPanelModel(QObject* parent = nullptr);
    SoundboardPanelModel(ProviderContainer& container, QObject* parent = nullptr);
    ~SoundboardPanelModel() override;

    QString serverId() const { return serverId_; }
    void setServerId(const QString& id);
    QString channelId() const { return channelId_; }
    void setChannelId(const QString& id);
    bool picking() const { return picking_; }
    void setPicking(bool picking);
    QString currentSoundId() const { return currentSoundId_; }
    void setCurrentSoundId(const QString& id);
    QVariantList sources() const;
    QString source() const { return source_; }
    void setSource(const QString& source);
    QString query() const { return query_; }
    void setQuery(const QString& text);
    bool loading() const;
    bool otherLoading() const { return otherLoading_; }
    KeyedListModel* tiles() { return &tiles_; }
    KeyedListModel* groups() { return &groups_; }
    bool canFavorite() const;
    bool canEdit() const;

    // Loads the library anew (every opening does).
    Q_INVOKABLE void load();
    // Plays the sound (play mode) and answers true when the panel closes; in picking mode answers
    // false and hands nothing: the view calls sound() and its pick callback.
    Q_INVOKABLE bool play(const QString& soundId);
    Q_INVOKABLE bool playCombo(const QString& comboId);
    Q_INVOKABLE void toggleFavorite(const QString& soundId);
    Q_INVOKABLE void preview(const QString& soundId);
    // {type, config, emoji} of a listed sound's animation; empty when it has none.
    Q_INVOKABLE QVariantMap animationOf(const QString& soundId) const;
    Q_INVOKABLE void deleteOwnSound(const QString& soundId);
    // {soundId, name, emoji, volume, mediaKind, own} of a listed sound; empty when none.
    Q_INVOKABLE QVariantMap sound(const QString& soundId) const;

signals:
    void inputsChanged();
    void contentChanged();
    // A failure the view shows in a snack bar.
    void failed(const QString& text);

private:
    QCoro::Task<void> sendFavorites(QList<SoundboardFavoriteEntry> entries);
    QCoro::Task<void> runDelete(QString soundId);
    QCoro::Task<void> loadOthers();
    void rebuild();
    const SoundboardSound* find(const QString& soundId, bool* own = nullptr) const;
    std::optional<SoundboardLibrary> library() const;

    ProviderContainer* container_;
    AliveFlag alive_;
    Subscription store_;
    QString serverId_;
    QString channelId_;
    bool picking_ = false;
    QString currentSoundId_;
    QString source_ = QStringLiteral("favorites");
    QString query_;
    std::optional<QList<SoundboardSound>> others_;
    bool otherLoading_ = false;
    bool othersRequested_ = false;
    KeyedListModel tiles_;
    KeyedListModel groups_;
};

} // namespace ch
