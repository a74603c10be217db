#include "features/soundboard/animations/AnimationPainter.h"
#include "features/soundboard/animations/ParticleScene.h"

#include <QColor>
#include <QPainter>

#include <cmath>

namespace ch::anim {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStepS = 1.0 / 60.0;     // the emitter moves in fixed steps, whatever the frame rate
constexpr double kEmitS = 3.0;            // emission time
constexpr int kBatch = 18;
constexpr double kBatchChance = 0.07;
constexpr double kGravity = 0.3;          // px per step², downwards
constexpr double kDrag = 0.05;            // share of the velocity lost per step

struct Piece {
    QPointF pos;
    QPointF velocity;  // px per step
    QSizeF size;
    QColor colour;
    double angle = 0;
    double spin = 0;
};

// An all-around blast from the top centre: batches of pieces while emitting, each thrown with a
// random force and slowed by drag and pulled by gravity. Stepped in fixed steps up to the frame's
// time, so a seed gives the same picture at the same time.
class ConfettiPainter final : public AnimationPainter {
public:
    ConfettiPainter(const QString& emoji, const AnimationRandom& random)
        : emoji_(cutText(emoji, kMaxSpriteLength)), random_(random)
    {
    }

    void paint(QPainter& painter, QSizeF size, double t) override
    {
        const double nowS = t * kConfettiDurationMs / 1000.0;
        const int steps = int(std::floor(nowS / kStepS));
        while (stepsDone_ < steps)
            step(size);

        painter.save();
        painter.setPen(Qt::NoPen);
        for (const Piece& p : pieces_) {
            painter.save();
            painter.translate(p.pos);
            painter.rotate(p.angle);
            painter.setBrush(p.colour);
            painter.drawRect(QRectF(-p.size.width() / 2, -p.size.height() / 2, p.size.width(), p.size.height()));
            painter.restore();
        }
        painter.restore();
        drawCentredGlyph(painter, emoji_, QPointF(size.width() / 2, size.height() / 2), 72, 1.0);
    }

    int inFlight() const { return int(pieces_.size()); }

private:
    void emitBatch(QSizeF size)
    {
        static const QColor colours[] = {QColor::fromRgba(0xFF7C4DFF), QColor::fromRgba(0xFF00E676),
                                         QColor::fromRgba(0xFFFFB74D), QColor::fromRgba(0xFFED4245)};
        for (int i = 0; i < kBatch && pieces_.size() < size_t(kMaxParticles); ++i) {
            Piece p;
            p.pos = QPointF(size.width() / 2, 0);
            const double direction = 2 * kPi * random_();
            const double force = 5 + 15 * random_();
            p.velocity = QPointF(force * std::cos(direction), force * std::sin(direction));
            const double scale = random_();
            p.size = QSizeF(20 + 10 * scale, 10 + 5 * scale);
            p.colour = colours[std::min(3, int(random_() * 4))];
            p.angle = 360 * random_();
            p.spin = (random_() - 0.5) * 20;
            pieces_.push_back(p);
        }
    }

    void step(QSizeF size)
    {
        const double timeS = stepsDone_ * kStepS;
        if (timeS < kEmitS && (pieces_.empty() || random_() < kBatchChance))
            emitBatch(size);
        for (Piece& p : pieces_) {
            p.velocity = QPointF(p.velocity.x() * (1 - kDrag), (p.velocity.y() + kGravity) * (1 - kDrag));
            p.pos += p.velocity;
            p.angle += p.spin;
        }
        std::erase_if(pieces_, [&](const Piece& p) { return p.pos.y() > size.height() + 40; });
        ++stepsDone_;
    }

    QString emoji_;
    AnimationRandom random_;
    std::vector<Piece> pieces_;
    int stepsDone_ = 0;
};

} // namespace

std::unique_ptr<AnimationPainter> makeConfettiPainter(const QString& emoji, const AnimationRandom& random)
{
    return std::make_unique<ConfettiPainter>(emoji, random);
}

} // namespace ch::anim
