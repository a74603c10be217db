#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace ch::stage {

enum class TileKind { avatar, camera, screenshare };
enum class Mode { automatic, autoGrid, pinned, uniform };

// One tile of a call stage: a person (avatar or camera) or a screen share.
struct Tile {
    QString id;
    TileKind kind = TileKind::avatar;
    QString name;
    // A live picture received from someone else (own video counts as false).
    bool hasRemoteVideo = false;
    bool speaking = false;
    bool operator==(const Tile&) const = default;
};

// The tile order: remote cameras, remote shares, own video, avatars; speaking first within a
// rank; the caller's order otherwise. Negative when a comes first.
int compare(const Tile& a, const Tile& b);

// Where one tile goes, in the coordinates of the area given to the solver. `large` is true only
// for a tile alone filling the whole area.
struct Placement {
    QString id;
    QRectF rect;
    bool large = false;
    bool operator==(const Placement&) const = default;
};

// The solver's answer. Tiles of the rail, strip or cluster may reach past the area's edges (those
// parts scroll); `scroll` is the part of the area that scrolls and `extent` how far its content
// reaches along the scrolling direction (vertical unless `horizontal`).
struct Layout {
    QList<Placement> tiles;
    QRectF scroll;
    double extent = 0;
    bool horizontal = false;
};

inline constexpr double kGap = 8;
inline constexpr double kRatio = 16.0 / 9.0;

// Places `tiles` inside a width × height area; a pinned id no tile carries counts as none.
Layout solve(QList<Tile> tiles, Mode mode, const std::optional<QString>& pinnedId, double width, double height);

// The chat docked beside (wide) or under (narrow) the stage, behind an 8 px divider.
struct Dock {
    bool horizontal = true;
    QRectF stage;
    QRectF divider;
    QRectF chat;
};
inline constexpr double kDockStartFraction = 0.3;
Dock dock(double width, double height, double fraction);
// The chat's share after dragging the divider by `delta` pixels along the dock's direction.
double dragDock(double fraction, double delta, double extent);

} // namespace ch::stage
