/*
 * Fetches pictures in two independent ways. LoadSprite and SetIcon start one Load per address, so
 * different addresses load side by side while callers for the same one wait together. LoadRes puts
 * requests in a queue that ServeQueue works off one by one. Each way has its own cache, so a
 * picture loaded by one is not known to the other. Both decode through MakeSprite and cache
 * successes only.
 */
#include "core/WWWResouceMannager.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Picture.h"
#include "engine/Ref.h"
#include "engine/WebRequest.h"
#include "engine/ui/Image.h"

void WWWResouceMannager::LoadSprite(const std::string& url, eng::Action<eng::SpritePtr> callBack) {
    if (callBack) {
        if (auto it = m_AllLoaedSprite.find(url); it != m_AllLoaedSprite.end()) {
            callBack(it->second);
            return;
        }
    }
    // A caller without a callback gets no cached answer: it asks for a fresh load (or joins one).
    auto loading = m_LoadingList.find(url);
    if (loading == m_LoadingList.end()) {
        // The entry itself marks the address as loading, even with an empty list. It must exist
        // before the routine starts, so that later callers join this load.
        auto& waiting = m_LoadingList[url];
        if (callBack) waiting.push_back(std::move(callBack));
        StartRoutine(Load(url));
        return;
    }
    if (callBack) loading->second.push_back(std::move(callBack));
}

void WWWResouceMannager::SetIcon(const std::string& url, eng::Image* image) {
    eng::Ref<eng::Image> target(image);
    LoadSprite(url, [target](eng::SpritePtr sprite) {
        // The screen may have closed while the picture was on its way.
        if (eng::Image* img = target.Get(); img && sprite) img->sprite = std::move(sprite);
    });
}

// Takes the address by value, since the routine outlives the call and the caller's string may be
// gone by the time the request ends.
eng::Routine WWWResouceMannager::Load(std::string url) {
    eng::Log("request : " + url);
    auto req = eng::WebRequest::Get(url);
    co_await req;
    eng::SpritePtr sprite;
    std::string error = req->error();
    if (error.empty()) sprite = MakeSprite(req->body(), url, &error);
    if (!sprite)
        eng::Log("request error : " + error);
    else
        m_AllLoaedSprite[url] = sprite;
    // Take the waiting list out before calling anyone: a callback that asks for the same address again
    // must start (or join) a new load, not be dropped with the old list.
    std::vector<eng::Action<eng::SpritePtr>> waiting;
    if (auto it = m_LoadingList.find(url); it != m_LoadingList.end()) {
        waiting = std::move(it->second);
        m_LoadingList.erase(it);
    }
    // Everyone who waited gets the same sprite, or null after a failure.
    for (auto& cb : waiting) cb(sprite);
}

void WWWResouceMannager::LoadRes(const std::string& url, WWWResType type,
                                 eng::Action<eng::SpritePtr> callback) {
    if (auto it = allLoadedRequest.find(url); it != allLoadedRequest.end()) {
        callback(it->second);
        return;
    }
    allRequest.push_back(RequestItem{url, type, std::move(callback)});
    // A running ServeQueue picks up new items by itself. Of three calls in a row for uncached
    // addresses, the first starts the routine and the other two only queue.
    if (!IsLoading) StartRoutine(ServeQueue());
}

eng::Routine WWWResouceMannager::ServeQueue() {
    IsLoading = true;
    while (!allRequest.empty()) {
        // The item leaves the queue before the wait, because LoadRes may add to the queue while
        // the request runs.
        RequestItem item = std::move(allRequest.front());
        allRequest.pop_front();
        // An address queued twice is answered from the first load.
        if (auto it = allLoadedRequest.find(item.url); it != allLoadedRequest.end()) {
            item.Callback(it->second);
            continue;
        }
        eng::Log("request : " + item.url);
        auto req = eng::WebRequest::Get(item.url);
        co_await req;
        if (!req->error().empty()) {
            eng::Log("request error : " + req->error());
            item.Callback(nullptr);
            continue;
        }
        if (item.type != WWWResType::Texture) continue;
        std::string error;
        auto sprite = MakeSprite(req->body(), item.url, &error);
        if (!sprite) {
            eng::Log("request error : " + error);
            item.Callback(nullptr);
            continue;
        }
        // Cached before the callback runs, so a callback that asks for the same address is
        // answered at once.
        allLoadedRequest[item.url] = sprite;
        item.Callback(sprite);
    }
    IsLoading = false;
}

eng::SpritePtr WWWResouceMannager::MakeSprite(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                              std::string* error) {
    // The reason is collected locally because the caller may pass no error string.
    std::string why;
    auto sprite = eng::DecodePicture(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name, &why);
    if (!sprite) {
        if (error) *error = "not a picture: " + why;
        return nullptr;
    }
    sprite->pivot = {0.5f, 0.5f};
    sprite->pixelsPerUnit = 100;
    return sprite;
}
