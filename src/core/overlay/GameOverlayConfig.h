#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

enum class OverlayVariant { speakersOnly, allWithHighlight, speakersPlusRecent };
enum class OverlayStyle { avatarOnly, avatarAndName, nameOnly };
enum class OverlayStackDirection { topDown, bottomUp };

// The recent windows one may choose, in menu order.
inline const QList<int> gameOverlayRecentWindowSeconds{30, 15, 5};

double clampOverlayFontScale(double v);
double clampOverlayAvatarScale(double v);
int clampOverlayMaxVisible(int v);
// 0 and below: 0 (no limit); anything else 48..2000.
double clampOverlayMaxHeightPx(double v);

// What the speaker overlay shows and where. Stored per user and sent with every state line to
// the overlay process, which reads it with the same lenient reader: a field of the wrong type
// falls back to its default and the scales and limits are clamped, so reading never fails.
struct GameOverlayConfig {
    OverlayVariant variant = OverlayVariant::speakersOnly;
    OverlayStyle style = OverlayStyle::avatarOnly;
    int recentWindowSecs = 30;
    double posLeft = 24.0;
    double posTop = 24.0;
    int monitor = 0;
    double fontScale = 1.0;
    double avatarScale = 1.0;
    OverlayStackDirection stackDirection = OverlayStackDirection::topDown;
    int maxVisible = 8;
    double maxHeightPx = 0.0;

    bool operator==(const GameOverlayConfig&) const = default;

    // Reads the JSON text of an object (anything else gives the defaults). Works on the text,
    // since a JSON integer ("15") and a real ("15.0") read differently here.
    static GameOverlayConfig fromJsonText(QByteArrayView json);
    // The JSON object with its keys in field order and the five reals written as reals ("24.0").
    QByteArray toJsonText() const;
    // The debug text form.
    QString toString() const;
};

QString overlayVariantName(OverlayVariant v);
QString overlayStyleName(OverlayStyle s);
QString overlayStackDirectionName(OverlayStackDirection d);
std::optional<OverlayVariant> overlayVariantFromName(const QString& name);
std::optional<OverlayStyle> overlayStyleFromName(const QString& name);
std::optional<OverlayStackDirection> overlayStackDirectionFromName(const QString& name);

} // namespace ch
