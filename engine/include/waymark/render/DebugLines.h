#pragma once
// World-space lines and light fills that debug views (the navigation mesh and paths; later
// colliders, trigger volumes, sight cones) draw over the scene for one frame. Any module adds
// shapes during the frame, from its updates to the end of the frame (not in OnFrameBegin: the
// render system clears the lists when a frame begins, so the shapes of the last frame stay in
// place for a screenshot taken after it). The drawing backend draws them after the scene, before
// the interface: depth tested against the scene, or on top of it.
//
// Nothing reads them headless and nothing adds to them unless a view is switched on, so an
// unused list costs nothing. The lists keep their capacity from frame to frame: a view that
// draws about the same every frame allocates nothing in steady state.

#include <cstdint>
#include <span>
#include <vector>

#include "waymark/core/Math.h"

namespace waymark {

/// How a shape is drawn.
struct DebugPen {
    /// sRGB colour as designers give colours; alpha blends it over the scene.
    Color color{1.f, 1.f, 1.f, 1.f};
    /// Line width in pixels (ignored by fills).
    float width = 2.f;
    /// Drawn over everything instead of hidden behind nearer surfaces.
    bool onTop = false;
};

/// One line segment as the backend reads it: ends, packed colour (RGBA bytes, sRGB), width.
struct DebugSegment {
    Vec3 from{0.f};
    Vec3 to{0.f};
    uint32_t rgba = 0;
    float width = 2.f;
};

/// One corner of a fill triangle.
struct DebugFillVertex {
    Vec3 position{0.f};
    uint32_t rgba = 0;
};

class DebugLines {
public:
    static constexpr int kDefaultCircleSegments = 24;

    void Line(Vec3 from, Vec3 to, const DebugPen& pen);
    /// Segments through `points` in order; `closed` joins the last point to the first.
    void Polyline(std::span<const Vec3> points, const DebugPen& pen, bool closed = false);
    /// The edges of a box given by its centre and half extents, placed by `placement` (a
    /// world matrix: colliders pass their object's, axis-aligned boxes the identity).
    void Box(const Mat4& placement, Vec3 center, Vec3 halfExtents, const DebugPen& pen);
    /// A circle round `center` in the plane at right angles to `normal`.
    void Circle(Vec3 center, Vec3 normal, float radius, const DebugPen& pen,
                int segments = kDefaultCircleSegments);
    /// A filled triangle (both faces), usually translucent.
    void Triangle(Vec3 a, Vec3 b, Vec3 c, const DebugPen& pen);

    /// Forgets every shape, keeping the lists' capacity.
    void Clear();
    bool empty() const;

    /// Segments and fill corners (three per triangle) drawn depth tested (onTop false) or on
    /// top of the scene.
    const std::vector<DebugSegment>& segments(bool onTop) const { return segments_[onTop]; }
    const std::vector<DebugFillVertex>& fills(bool onTop) const { return fills_[onTop]; }

    /// The packed form of a colour in DebugSegment::rgba and DebugFillVertex::rgba.
    static uint32_t Pack(const Color& color);

private:
    std::vector<DebugSegment> segments_[2];
    std::vector<DebugFillVertex> fills_[2];
};

}  // namespace waymark
