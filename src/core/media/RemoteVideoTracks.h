#pragma once

#include <QMap>
#include <QSet>
#include <QString>

#include <memory>

namespace ch::media {

// The remote camera and screen-share tracks of a room and the users whose screen shares are
// wanted. Every operation answers whether its map changed.
template <class Track>
class RemoteVideoTracks {
public:
    using Ptr = std::shared_ptr<Track>;
    using Map = QMap<QString, Ptr>;

    Map cameras;
    Map screens;
    QSet<QString> watched;

    bool setCamera(const QString& userId, bool muted, const Ptr& track) { return reconcile(cameras, userId, track && !muted, track); }
    bool setScreen(const QString& userId, bool muted, const Ptr& track)
    {
        return reconcile(screens, userId, watched.contains(userId) && track && !muted, track);
    }
    bool removeCamera(const QString& userId) { return cameras.remove(userId) > 0; }
    bool removeScreen(const QString& userId) { return screens.remove(userId) > 0; }

private:
    static bool reconcile(Map& map, const QString& userId, bool belongs, const Ptr& track)
    {
        if (!belongs)
            return map.remove(userId) > 0;
        auto it = map.find(userId);
        if (it != map.end() && it.value() == track)
            return false;
        map.insert(userId, track);
        return true;
    }
};

} // namespace ch::media
