#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/JsonFwd.h"
#include "engine/Math.h"
#include "engine/ui/Ease.h"

namespace eng {
// Named states, each a small clip of keyframes on the node: scale, position offset (from where the node
// was laid out), rotation, canvas-group alpha and graphic colour. The default state starts whenever the
// node becomes active; a clip loops or plays once (then holds its last frame and stays the current state,
// or moves on to its "next" state). Screens use "Open" and "Close" on their first child.
class Animator : public Component {
public:
    struct Key {
        float time = 0;
        float v[4] = {0, 0, 0, 0};
    };
    struct Track {
        enum class Property { Scale, Position, Rotation, Alpha, Color } property = Property::Scale;
        std::vector<Key> keys;  // by time
        Ease ease = Ease::Linear;  // inside each pair of keys
    };
    struct Clip {
        std::string name;
        float duration = 0;  // 0: the last key's time
        bool loop = false;
        std::string next;    // state entered when a once clip ends
        std::vector<Track> tracks;
        float Length() const;
    };

    std::vector<Clip> states;
    std::string defaultState;
    float speed = 1;

    // Enters the state from its start (speed < 0: from its end, playing backwards). Unknown names are
    // logged and ignored.
    void Play(const std::string& name, float playSpeed = 1);
    void Stop() { playing_ = false; }
    const std::string& CurrentStateName() const { return current_; }
    bool IsInState(const std::string& name) const { return !current_.empty() && current_ == name; }
    bool IsPlaying() const { return playing_; }
    float normalizedTime() const;
    const Clip* FindState(const std::string& name) const;
    void AddState(Clip clip);

    // The usual screen pair: "Open" pops in (default state) and "Close" shrinks and fades out in 0.2 s.
    static std::vector<Clip> PopupPreset();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LoadProperties(const Json& props) override;

private:
    void Sample(const Clip& clip, float t);
    std::string current_;
    float time_ = 0;
    float playSpeed_ = 1;
    bool playing_ = false;
    Vec2 basePosition_{};
    Vec2 appliedOffset_{};
};
}  // namespace eng
