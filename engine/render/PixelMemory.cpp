#include "engine/render/PixelMemory.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <new>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace eng::soft {
namespace {
constexpr std::size_t kBlock = 4u << 20;          // a block: two large pages, aligned to its size
constexpr std::size_t kLargePage = 2u << 20;
constexpr std::size_t kSmallest = 64u << 10;      // smaller buffers fit the heap's own reused memory
constexpr std::size_t kAlign = 64;
constexpr std::size_t kHeader = kAlign;            // each block starts with its header

struct BlockHeader {
    std::size_t live = 0;    // buffers in use
    std::size_t bytes = 0;   // the block's size (more than kBlock for one big buffer)
};

#if defined(__linux__)
// Whether large pages are given to memory that asks for them ("always" or "madvise"), read once.
bool LargePages() {
    static const bool offered = [] {
        std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
        std::string line;
        std::getline(in, line);
        return line.find("[always]") != std::string::npos || line.find("[madvise]") != std::string::npos;
    }();
    return offered;
}

BlockHeader* NewBlock(std::size_t bytes) {
    void* p = std::aligned_alloc(kBlock, bytes);
    if (!p) return nullptr;
    madvise(p, bytes, MADV_HUGEPAGE);  // a wish; without it the pages are small, which is all
    auto* h = static_cast<BlockHeader*>(p);
    h->live = 0;
    h->bytes = bytes;
    return h;
}

struct Arena {
    std::mutex lock;
    BlockHeader* current = nullptr;
    std::size_t used = 0;  // bytes handed out of the current block, header included
};
Arena& TheArena() {
    static Arena* arena = new Arena;  // never destroyed: buffers may be freed during exit
    return *arena;
}

BlockHeader* BlockOf(const void* p) {
    return reinterpret_cast<BlockHeader*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlock - 1));
}
#endif
}  // namespace

std::uint32_t* AllocatePixels(std::size_t count) {
    const std::size_t bytes = (count * sizeof(std::uint32_t) + kAlign - 1) & ~(kAlign - 1);
#if defined(__linux__)
    if (bytes >= kSmallest && LargePages()) {
        Arena& a = TheArena();
        std::lock_guard<std::mutex> hold(a.lock);
        if (bytes + kHeader > kBlock) {
            // A buffer of its own block, rounded up to whole large pages.
            const std::size_t size = (bytes + kHeader + kLargePage - 1) & ~(kLargePage - 1);
            BlockHeader* h = NewBlock((size + kBlock - 1) & ~(kBlock - 1));
            if (!h) throw std::bad_alloc();
            h->live = 1;
            return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(h) + kHeader);
        }
        if (!a.current || a.used + bytes > kBlock) {
            if (a.current && a.current->live == 0) std::free(a.current);
            a.current = NewBlock(kBlock);
            if (!a.current) throw std::bad_alloc();
            a.used = kHeader;
        }
        char* p = reinterpret_cast<char*>(a.current) + a.used;
        a.used += bytes;
        ++a.current->live;
        return reinterpret_cast<std::uint32_t*>(p);
    }
#endif
    return new std::uint32_t[count];
}

void FreePixels(std::uint32_t* pixels, std::size_t count) {
    if (!pixels) return;
#if defined(__linux__)
    const std::size_t bytes = (count * sizeof(std::uint32_t) + kAlign - 1) & ~(kAlign - 1);
    if (bytes >= kSmallest && LargePages()) {
        Arena& a = TheArena();
        std::lock_guard<std::mutex> hold(a.lock);
        BlockHeader* h = BlockOf(pixels);
        if (--h->live > 0) return;
        if (h == a.current)
            a.used = kHeader;  // empty again: its pages, already in place, are handed out anew
        else
            std::free(h);
        return;
    }
#endif
    delete[] pixels;
}
}  // namespace eng::soft
