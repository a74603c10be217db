#pragma once

#include "shared/widgets/model_3d/Mesh.h"

#include <QImage>
#include <QSize>

#include <cstdint>

namespace ch {

// Everything one frame of the model depends on.
struct Model3dFrameInputs {
    MeshPtr mesh;
    double yaw = 0.6;
    double pitch = -0.35;
    double zoom = 1.0;
    bool wireframe = false;
    std::uint32_t baseColor = 0xFFC9CDD6;
    std::uint32_t wireColor = 0xFFB9BBBE;
    std::uint32_t background = 0xFF0F1117;
};

// Draws a mesh with no GPU and no depth buffer: rotate by yaw and pitch, project orthographically,
// drop back faces (solid mode) and triangles off the image, sort by mean depth (farthest first) and
// fill every kept triangle flat with its Lambert-shaded colour with our own rasteriser; wireframe
// mode draws every edge as an aliased line of one logical pixel instead, in any order (the wire is
// opaque). A large mesh is turned in parts and drawn in bands of rows on a few helper threads at
// once; the picture is the same as on one thread.
class Model3dPainter {
public:
    explicit Model3dPainter(Model3dFrameInputs inputs) : in_(std::move(inputs)) {}

    // Draws one frame into `image` (32-bit RGB or ARGB), whose size is in device pixels; the
    // image's device-pixel ratio sets the width of the 1-logical-pixel wire.
    void paint(QImage& image) const;

    // True when the mesh (by identity), the angles, the zoom, the mode or a colour differ.
    bool shouldRepaint(const Model3dPainter& old) const;

    const Model3dFrameInputs& inputs() const { return in_; }

    // 0xFF000000 with each of red, green and blue multiplied by `factor` clamped to 0..1 and
    // rounded half up; the alpha of `colour` is ignored.
    static std::uint32_t shade(std::uint32_t colour, double factor);

private:
    Model3dFrameInputs in_;
};

// Fills the triangle with one colour: pixels whose centres lie inside (a shared edge belongs to
// exactly one of its two triangles). Coordinates in device pixels.
void fillFlatTriangle(QImage& image, float x0, float y0, float x1, float y1, float x2, float y2, std::uint32_t colour);

} // namespace ch
