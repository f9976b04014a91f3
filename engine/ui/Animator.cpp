/*
 * Plays keyframed clips on a node's rectangle, alpha and colour. LoadProperties fills the states
 * from a preset and from JSON, Awake and OnEnable pick and start the default one, and Update then
 * moves the time along. Play and Update both hand the clip and time to Sample, which writes the
 * resulting pose straight into the node and its components. Clips are looked up by name at each
 * use, so the playing state is remembered as a name rather than as a pointer into the list.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiJson.h"

namespace eng {
// An explicit duration wins even when keys lie beyond it. Otherwise the latest final key decides,
// which relies on each track's keys being in time order; with no keys the length is 0.
float Animator::Clip::Length() const {
    if (duration > 0) return duration;
    float end = 0;
    for (auto& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    return end;
}

// The pointer refers into states, so it must not be kept across AddState, which can replace the
// clip or reallocate the vector.
const Animator::Clip* Animator::FindState(const std::string& name) const {
    for (auto& c : states)
        if (c.name == name) return &c;
    return nullptr;
}

// A clip with a known name replaces the old one in place, which lets a JSON state override the
// preset's state of the same name.
void Animator::AddState(Clip clip) {
    for (auto& c : states)
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    states.push_back(std::move(clip));
}

// A missing or zero-length clip reports 1, as if finished, which also avoids dividing by zero.
float Animator::normalizedTime() const {
    const Clip* c = FindState(current_);
    float len = c ? c->Length() : 0;
    return len > 0 ? std::clamp(time_ / len, 0.f, 1.f) : 1.f;
}

void Animator::Play(const std::string& name, float playSpeed) {
    const Clip* clip = FindState(name);
    if (!clip) {
        Log("animator: no state '" + name + "'" + (node() ? " on node " + node()->name : ""));
        return;
    }
    // Takes the last clip's offset back out before a new one starts, so offsets don't pile up: a
    // node at x 110 with an offset of 10 gets base 100. It must happen before Sample changes the
    // offset.
    if (Node* n = node()) basePosition_ = n->rect.anchoredPosition - appliedOffset_;
    current_ = name;
    // Zero speed is treated as 1. A negative speed starts at the clip's end and runs towards 0.
    playSpeed_ = playSpeed == 0 ? 1 : playSpeed;
    time_ = playSpeed_ < 0 ? clip->Length() : 0;
    playing_ = true;
    // Applies the starting pose at once instead of leaving the old one until the next Update.
    Sample(*clip, time_);
}

void Animator::Awake() {
    if (defaultState.empty() && FindState("Open")) defaultState = "Open";
}

void Animator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
    if (!playing_) return;
    const Clip* clip = FindState(current_);
    if (!clip) {
        playing_ = false;
        return;
    }
    float len = clip->Length();
    time_ += static_cast<float>(runtime().clock.deltaTime) * playSpeed_ * speed;
    if (clip->loop && len > 0) {
        time_ = std::fmod(time_, len);
        // fmod keeps the sign, so backward play needs the length added: with length 1.2, a time of
        // -0.1 becomes 1.1.
        if (time_ < 0) time_ += len;
        Sample(*clip, time_);
        return;
    }
    // The sign of both speeds multiplied gives the direction, and so which end counts as finished.
    // A looping clip of zero length also comes here.
    bool ended = playSpeed_ * speed >= 0 ? time_ >= len : time_ <= 0;
    time_ = std::clamp(time_, 0.f, len);
    Sample(*clip, time_);
    if (ended) {
        // Cleared before the follow-up starts, because Play sets it to true again.
        playing_ = false;
        if (!clip->next.empty() && FindState(clip->next)) Play(clip->next);
    }
}

void Animator::Sample(const Clip& clip, float t) {
    Node* n = node();
    if (!n) return;
    for (auto& tr : clip.tracks) {
        if (tr.keys.empty()) continue;
        float v[4];
        // Finds the first key strictly after t. Outside the keyed range the nearest end key's
        // value holds; between two keys, times 0 and 0.12 at t = 0.03 give a fraction of 0.25
        // before easing.
        auto hi = std::find_if(tr.keys.begin(), tr.keys.end(), [t](const Key& k) { return k.time > t; });
        if (hi == tr.keys.begin() || hi == tr.keys.end()) {
            const Key& k = hi == tr.keys.end() ? tr.keys.back() : tr.keys.front();
            std::copy(k.v, k.v + 4, v);
        } else {
            const Key& a = *(hi - 1);
            const Key& b = *hi;
            float span = b.time - a.time;
            float f = span > 0 ? EaseValue(tr.ease, (t - a.time) / span) : 1;
            for (int i = 0; i < 4; ++i) v[i] = a.v[i] + (b.v[i] - a.v[i]) * f;
        }
        switch (tr.property) {
            case Track::Property::Scale: n->rect.scale = {v[0], v[1]}; break;
            case Track::Property::Position:
                appliedOffset_ = {v[0], v[1]};
                // Written from the base rather than added to the current position, so repeated
                // samples don't drift.
                n->rect.anchoredPosition = basePosition_ + appliedOffset_;
                break;
            case Track::Property::Rotation: n->rect.rotation = v[0]; break;
            case Track::Property::Alpha: {
                auto* g = n->GetComponent<CanvasGroup>();
                // An alpha track creates the group it needs, while a colour track does nothing on
                // a node without a Graphic.
                if (!g) g = n->AddComponent<CanvasGroup>();
                g->alpha = std::clamp(v[0], 0.f, 1.f);
                break;
            }
            case Track::Property::Color:
                if (auto* g = n->GetComponent<Graphic>()) g->color = {v[0], v[1], v[2], v[3]};
                break;
        }
    }
}

namespace {
using Track = Animator::Track;
using Clip = Animator::Clip;

Track Keys(Track::Property p, std::initializer_list<std::pair<float, float>> keys, Ease ease) {
    Track t;
    t.property = p;
    t.ease = ease;
    for (auto& [time, value] : keys) {
        Animator::Key k;
        k.time = time;
        k.v[0] = k.v[1] = value;
        t.keys.push_back(k);
    }
    return t;
}

std::vector<Clip> FadePreset() {
    Clip open{"Open", 0.2f, false, "", {Keys(Track::Property::Alpha, {{0, 0}, {0.2f, 1}}, Ease::OutQuad)}};
    Clip close{"Close", 0.2f, false, "", {Keys(Track::Property::Alpha, {{0, 1}, {0.2f, 0}}, Ease::Linear)}};
    return {open, close};
}

std::vector<Clip> PulsePreset() {
    // The first and last values are both 1, so the loop restarts without a jump.
    Clip idle{"Idle", 1.2f, true, "", {Keys(Track::Property::Scale, {{0, 1}, {0.6f, 1.06f}, {1.2f, 1}}, Ease::InOutSine)}};
    return {idle};
}

bool ReadValue(const Json& j, Track::Property p, float out[4]) {
    if (p == Track::Property::Color) {
        Color c;
        if (!ParseColor(j, c)) return false;
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        return true;
    }
    if (j.is_number()) {
        // One number fills both components, so a scale of 1.06 is uniform.
        out[0] = out[1] = j.get<float>();
        return true;
    }
    if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number()) {
        out[0] = j[0].get<float>(), out[1] = j[1].get<float>();
        return true;
    }
    return false;
}

// Accepts a bare array of [time, value] pairs, or an object with "keys" and its own "ease" in
// place of the state's. Malformed pairs are skipped, and the track fails only if none remain.
bool ReadTrack(const Json& j, Track::Property p, Ease stateEase, Track& out) {
    const Json* keys = &j;
    out.property = p;
    out.ease = stateEase;
    if (j.is_object()) {
        out.ease = ParseEase(JsonString(j, "ease", ""), stateEase);
        auto it = j.find("keys");
        if (it == j.end()) return false;
        keys = &*it;
    }
    if (!keys->is_array()) return false;
    for (auto& k : *keys) {
        Animator::Key key;
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !ReadValue(k[1], p, key.v)) continue;
        key.time = std::max(0.f, k[0].get<float>());
        out.keys.push_back(key);
    }
    // Stable, so keys sharing a time keep their written order; Sample then uses the last of them
    // at that instant, which makes a sudden step possible.
    std::stable_sort(out.keys.begin(), out.keys.end(), [](const Animator::Key& a, const Animator::Key& b) {
        return a.time < b.time;
    });
    return !out.keys.empty();
}
}  // namespace

std::vector<Animator::Clip> Animator::PopupPreset() {
    // Alpha is full at 0.12 and holds there while the scale overshoots to 1.06 and settles at
    // 0.26.
    Clip open{"Open", 0.26f, false, "",
              {Keys(Track::Property::Scale, {{0, 0.6f}, {0.18f, 1.06f}, {0.26f, 1}}, Ease::OutQuad),
               Keys(Track::Property::Alpha, {{0, 0}, {0.12f, 1}}, Ease::Linear)}};
    Clip close{"Close", 0.2f, false, "",
               {Keys(Track::Property::Scale, {{0, 1}, {0.2f, 0.7f}}, Ease::InQuad),
                Keys(Track::Property::Alpha, {{0, 1}, {0.2f, 0}}, Ease::InQuad)}};
    return {open, close};
}

// Presets load first so that "states" can replace their clips, and "default" is read last so it
// can override the "Idle" chosen by the pulse preset.
void Animator::LoadProperties(const Json& props) {
    std::string preset = LowerAscii(JsonString(props, "preset", ""));
    if (preset == "popup")
        for (auto& c : PopupPreset()) AddState(c);
    if (preset == "fade")
        for (auto& c : FadePreset()) AddState(c);
    if (preset == "pulse") {
        for (auto& c : PulsePreset()) AddState(c);
        defaultState = "Idle";
    }
    if (!preset.empty() && preset != "popup" && preset != "fade" && preset != "pulse")
        Log("animator: unknown preset '" + preset + "'");
    if (auto it = props.find("states"); it != props.end() && it->is_object()) {
        static constexpr std::pair<const char*, Track::Property> kProps[] = {
            {"scale", Track::Property::Scale},       {"pos", Track::Property::Position},
            {"rotation", Track::Property::Rotation}, {"alpha", Track::Property::Alpha},
            {"color", Track::Property::Color},
        };
        for (auto& [name, s] : it->items()) {
            if (!s.is_object()) continue;
            Clip clip;
            clip.name = name;
            clip.duration = std::max(0.f, JsonFloat(s, "duration", 0));
            clip.loop = JsonBool(s, "loop", false);
            clip.next = JsonString(s, "next", "");
            Ease ease = ParseEase(JsonString(s, "ease", ""), Ease::Linear);
            for (auto& [key, prop] : kProps) {
                auto t = s.find(key);
                Track track;
                if (t != s.end() && ReadTrack(*t, prop, ease, track)) clip.tracks.push_back(std::move(track));
            }
            AddState(std::move(clip));
        }
    }
    defaultState = JsonString(props, "default", defaultState);
    speed = JsonFloat(props, "speed", speed);
}
}  // namespace eng
