#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/Image.h"

// An image drawn as a filled ellipse around its local origin (round head pictures): a fan of
// `segements` triangles, textured with the picture's middle.
class CricleImage : public eng::Image {
public:
    std::int32_t segements = 30;

    // The fan as built: vertex 0 the centre, then the rim; texture coordinates with v up.
    void BuildMesh(std::vector<eng::PaintVertex>& vertices, std::vector<int>& triangles) const;
    void Draw(eng::Painter& painter, const eng::DrawArgs& args) override;
    bool HitTest(eng::Vec2 local) const override;
    void LoadProperties(const eng::Json& props) override;
};
