/*
 * Collects debug shapes as coloured line segments and filled triangles. Both kinds sit in two
 * lists, one for each value of the pen's onTop flag. The outline shapes all break down into Line
 * calls, while Triangle writes to the fills. Entries pile up until Clear empties the lists.
 */
#include "waymark/render/DebugLines.h"

#include <algorithm>
#include <cmath>

namespace waymark {

uint32_t DebugLines::Pack(const Color& color) {
    auto byte = [](float v) {
        // Values are clamped before scaling, so no channel can spill into its neighbour's byte;
        // 0.5 gives 127.5, which rounds to 128.
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    // Byte order in memory r, g, b, a: what the backend's normalised byte attribute reads.
    return byte(color.r) | byte(color.g) << 8 | byte(color.b) << 16 | byte(color.a) << 24;
}

void DebugLines::Line(Vec3 from, Vec3 to, const DebugPen& pen) {
    // The flag serves as the index: false is list 0, true is list 1.
    segments_[pen.onTop].push_back({from, to, Pack(pen.color), std::max(pen.width, 0.f)});
}

void DebugLines::Polyline(std::span<const Vec3> points, const DebugPen& pen, bool closed) {
    if (points.size() < 2) return;
    for (size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1], points[i], pen);
    // With two points the closing line would only retrace the first one.
    if (closed && points.size() > 2) Line(points.back(), points.front(), pen);
}

void DebugLines::Box(const Mat4& placement, Vec3 center, Vec3 halfExtents, const DebugPen& pen) {
    Vec3 c[8];
    // The three low bits of i pick the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z.
    // Joining only from a clear bit to a set one draws each of the 12 edges once.
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = center + Vec3(i & 1 ? halfExtents.x : -halfExtents.x,
                                         i & 2 ? halfExtents.y : -halfExtents.y,
                                         i & 4 ? halfExtents.z : -halfExtents.z);
        c[i] = Vec3(placement * Vec4(local, 1.f));
    }
    // Corner i and corner i with one bit flipped share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) Line(c[i], c[i | bit], pen);
}

void DebugLines::Circle(Vec3 center, Vec3 normal, float radius, const DebugPen& pen, int segments) {
    const float length = glm::length(normal);
    // Written as negated comparisons so that NaN is turned away too.
    if (!(length > 0.f) || !(radius > 0.f)) return;
    const Vec3 n = normal / length;
    // Any direction not along the normal gives the circle's plane.
    const Vec3 other = std::abs(n.y) < 0.9f ? math::kUp : Vec3(1.f, 0.f, 0.f);
    const Vec3 u = glm::normalize(glm::cross(n, other)) * radius;
    // Already of length radius, because n is a unit vector at right angles to u.
    const Vec3 v = glm::cross(n, u);
    segments = std::clamp(segments, 3, 256);
    Vec3 last = center + u;
    for (int i = 1; i <= segments; ++i) {
        const float a = 2.f * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 p = center + u * std::cos(a) + v * std::sin(a);
        Line(last, p, pen);
        last = p;
    }
}

void DebugLines::Triangle(Vec3 a, Vec3 b, Vec3 c, const DebugPen& pen) {
    const uint32_t rgba = Pack(pen.color);
    auto& list = fills_[pen.onTop];
    list.push_back({a, rgba});
    list.push_back({b, rgba});
    list.push_back({c, rgba});
}

void DebugLines::Clear() {
    for (int i = 0; i < 2; ++i) {
        segments_[i].clear();
        fills_[i].clear();
    }
}

bool DebugLines::empty() const {
    return segments_[0].empty() && segments_[1].empty() && fills_[0].empty() && fills_[1].empty();
}

}  // namespace waymark
