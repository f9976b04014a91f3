#pragma once
#include <cstddef>
#include <cstdint>

// Memory for the pixels of pictures, shapes, texts and the drawing surface. A screen's first frame fills
// tens of megabytes of fresh memory, and the system hands fresh memory out a 4 KB page at a time, each
// page a trap into the kernel: a third of a first frame went there. Where the system offers large pages,
// big pixel buffers are cut from 4 MB blocks that ask for them (two traps instead of a thousand); a block
// is given back once nothing in it is used. Elsewhere, and for small buffers, it is plain heap memory.
// Any thread; the memory is not cleared.
namespace eng::soft {
std::uint32_t* AllocatePixels(std::size_t count);
// count as it was allocated with.
void FreePixels(std::uint32_t* pixels, std::size_t count);
}  // namespace eng::soft
