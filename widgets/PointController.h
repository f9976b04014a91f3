#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Ref.h"

namespace eng {
class Image;
}

// Dots that appear one by one, a second apart ("Loading..."): frame k shows images 0..k, and past the
// last one they all go out and start again (Loop) or stay (no Loop). Templates name the images by child
// path ("images"), or every image below the object is taken.
class PointController : public eng::Component {
public:
    std::vector<eng::Ref<eng::Image>> ImageSource;
    std::int32_t mCurFrame = 0;
    float mDelta = 0;
    std::int32_t FPS = 1;  // not read: the dots step once a second
    bool IsPlaying = false;
    bool Foward = true;  // not read
    bool Loop = false;

    int FrameCount() const { return static_cast<int>(ImageSource.size()); }
    void InitPlay();
    void SetImage(int idx);
    void ConAll(bool show);

    void Awake() override;
    void Update() override;
    void LoadProperties(const eng::Json& props) override;

private:
    std::vector<std::string> imagePaths_;
};
