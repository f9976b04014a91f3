#pragma once
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>

struct SDL_Texture;

namespace eng {
namespace soft {
struct Pixels;
}
struct CachedTexture {
    // SDL's texture; drawing into a memory surface, it is made only for draws that go through SDL.
    mutable SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;
    // Drawing into a memory surface: the same pixels as 32-bit ARGB, which the renderer copies itself
    // (a picture's are its sprite's own).
    std::shared_ptr<const soft::Pixels> pixels;
    bool usable() const { return texture || pixels; }
};

// Textures by key, least recently used first out once the count or the pixel budget is exceeded.
template <class Key, class Hash>
class TextureCache {
public:
    TextureCache(std::size_t maxEntries, std::size_t maxPixels, std::function<void(CachedTexture&)> destroy)
        : maxEntries_(maxEntries), maxPixels_(maxPixels), destroy_(std::move(destroy)) {}
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const CachedTexture* Find(const Key& k) {
        auto it = index_.find(k);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }
    const CachedTexture* Put(const Key& k, CachedTexture t) {
        if (auto it = index_.find(k); it != index_.end()) Erase(it->second);
        order_.emplace_front(k, t);
        index_[k] = order_.begin();
        pixels_ += static_cast<std::size_t>(t.width) * t.height;
        while (order_.size() > 1 && (order_.size() > maxEntries_ || pixels_ > maxPixels_)) Erase(std::prev(order_.end()));
        return &order_.front().second;
    }
    void Clear() {
        while (!order_.empty()) Erase(order_.begin());
    }
    std::size_t size() const { return order_.size(); }
    std::size_t pixels() const { return pixels_; }

private:
    using Entry = std::pair<Key, CachedTexture>;
    void Erase(typename std::list<Entry>::iterator it) {
        pixels_ -= static_cast<std::size_t>(it->second.width) * it->second.height;
        destroy_(it->second);
        index_.erase(it->first);
        order_.erase(it);
    }
    std::size_t maxEntries_, maxPixels_;
    std::function<void(CachedTexture&)> destroy_;
    std::size_t pixels_ = 0;
    std::list<Entry> order_;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};
}  // namespace eng
