#pragma once
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"

// A cover over the screen with a rectangular hole over `mask`: the tutorial's spotlight. The hole shows
// what lies beneath and lets taps through to it; the rest is covered and catches taps. Without an active
// mask it is a plain image. Templates name the mask by path from the cover's parent ("mask": "Target").
class HightLinghtMask : public eng::Image {
public:
    eng::Ref<eng::Node> mask;
    eng::Vec2 center{}, size{};
    bool maskIsAcitive = true;
    eng::Vec2 thisCenter{}, thisSize{};
    eng::Vec2 uvCenter{0.5f, 0.5f};

    // The frame around the hole, in the coordinates of the cover's parent: vertices 0-3 the outer
    // corners, 4-7 the hole's, each (min x, min y), (min x, max y), (max x, max y), (max x, min y).
    const std::vector<eng::PaintVertex>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    void Start() override;
    void Update() override;
    void Draw(eng::Painter& painter, const eng::DrawArgs& args) override;
    bool HitTest(eng::Vec2 local) const override;
    void LoadProperties(const eng::Json& props) override;
    // Rebuilds the frame if the cover or the mask moved, resized or was switched.
    void Refresh();

private:
    bool MaskActive() const;
    void Rebuild();
    std::string maskName_;
    std::vector<eng::PaintVertex> vertices_;
    std::vector<int> triangles_;
    bool built_ = false;
};
