/*
 * Builds an ellipse as a triangle fan, which Draw tints with the final colour and passes to the
 * painter. HitTest uses the ellipse's formula instead of the triangles, so it does not depend on
 * the segment count.
 */
#include "widgets/CricleImage.h"

#include <cmath>

#include "engine/Json.h"

void CricleImage::LoadProperties(const eng::Json& props) {
    eng::Image::LoadProperties(props);
    segements = eng::JsonInt(props, "segments", segements);
}

void CricleImage::BuildMesh(std::vector<eng::PaintVertex>& v, std::vector<int>& tri) const {
    v.clear();
    tri.clear();
    // Fewer than three rim points would enclose no area.
    int n = segements < 3 ? 3 : segements;
    eng::UiRect r = LocalRect();
    float uMin = 0, vMin = 0, uMax = 0, vMax = 0;
    if (sprite) uMax = vMax = 1;  // a picture covers its whole texture
    v.push_back({{0, 0}, color, {0.5f, 0.5f}});
    for (int i = 0; i < n; ++i) {
        float a = 2 * 3.14159265358979f * static_cast<float>(i) / static_cast<float>(n);
        float cs = std::cos(a), sn = std::sin(a);
        v.push_back({{r.w * cs / 2, r.h * sn / 2},
                     color,
                     {(uMin + uMax) / 2 + (uMax - uMin) * cs / 2, (vMin + vMax) / 2 + (vMax - vMin) * sn / 2}});
        // Rim vertices start at 1, after the centre, and the last triangle wraps round: with n =
        // 30, i = 29 gives 30, 0, 1.
        tri.insert(tri.end(), {i + 1, 0, i + 1 == n ? 1 : i + 2});
    }
}

void CricleImage::Draw(eng::Painter& painter, const eng::DrawArgs& args) {
    eng::Color c = FinalColor(args);
    if (c.a <= 0) return;
    std::vector<eng::PaintVertex> v;
    std::vector<int> tri;
    BuildMesh(v, tri);
    for (auto& p : v) {
        p.color = c;
        p.uv.y = 1 - p.uv.y;  // the painter's textures run top to bottom
    }
    painter.DrawMesh(args.transform, v, tri, sprite);
}

bool CricleImage::HitTest(eng::Vec2 local) const {
    eng::UiRect r = LocalRect();
    if (r.w <= 0 || r.h <= 0) return false;
    // Dividing by the half extents turns the ellipse into a unit circle: in a 100 x 50 rectangle,
    // (30, 15) gives 0.36 + 0.36 = 0.72, which is inside.
    float x = local.x / (r.w / 2), y = local.y / (r.h / 2);
    return x * x + y * y <= 1;
}
