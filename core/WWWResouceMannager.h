#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/SingleObject.h"
#include "engine/Action.h"
#include "engine/Sprite.h"

namespace eng {
class Image;
}

// What a queued load (LoadRes) asks for. Only pictures are ever handed back.
enum class WWWResType { Texture = 0, Text = 1, Bytes = 2 };

struct RequestItem {
    std::string url;
    WWWResType type = WWWResType::Texture;
    eng::Action<eng::SpritePtr> Callback;
};

// Pictures from an address ("file://" + a local path, or the web), loaded in the background, cached for
// the run, with concurrent requests for one address merged into one load.
class WWWResouceMannager : public SingleObject<WWWResouceMannager> {
public:
    // Hands the picture at url to callBack: at once when cached, else when the load ends (with null if
    // it failed; a later call then tries again).
    void LoadSprite(const std::string& url, eng::Action<eng::SpritePtr> callBack);
    // Loads url and shows the picture in image when it arrives (a failed load leaves image as it was).
    void SetIcon(const std::string& url, eng::Image* image);
    // Queued loads, one at a time. Pictures are answered (and cached in allLoadedRequest), failures are
    // answered with null, other kinds that load fine get no answer.
    void LoadRes(const std::string& url, WWWResType type, eng::Action<eng::SpritePtr> callback);

    std::unordered_map<std::string, eng::SpritePtr> m_AllLoaedSprite;
    std::unordered_map<std::string, std::vector<eng::Action<eng::SpritePtr>>> m_LoadingList;
    std::deque<RequestItem> allRequest;
    std::unordered_map<std::string, eng::SpritePtr> allLoadedRequest;
    bool IsLoading = false;

    // A picture of a whole image in memory (PNG, JPEG, ...): pivot at the centre, 100 pixels per unit.
    // Null, with the reason in *error, if the bytes are not a picture.
    static eng::SpritePtr MakeSprite(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                     std::string* error = nullptr);

private:
    eng::Routine Load(std::string url);
    eng::Routine ServeQueue();
};
