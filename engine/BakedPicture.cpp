/*
 * Stores decoded pictures as files of ready pixels and maps them back without decoding. When
 * baking, BakePictures hands BakeAssets a callback that decodes one source and passes the result
 * to WriteBakedPicture. When loading, Open maps a bake and checks its header, source stamp,
 * lengths and rows once, after which Pixels trusts those numbers and builds a view on the mapping.
 * Writer and reader share Header, StoredRow and PixelsAt, so a change to one of these must suit
 * both sides and raise kLayout.
 */
#include "engine/BakedPicture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <vector>

#include "engine/Picture.h"
#include "engine/render/SoftBlend.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define DABBLY_CAN_MAP_FILES 1
#endif

namespace eng {
namespace fs = std::filesystem;

namespace {
// The file: this header, the rows' measures, then the pixels (32-bit ARGB as the renderer keeps them, row
// after row, at a 64-byte boundary). Everything in the byte order of the machine that baked it: the files
// are made by the build for the programs beside them, never carried between machines.
constexpr char kMagic[8] = {'D', 'A', 'B', 'P', 'I', 'X', 'E', 'L'};
constexpr std::uint32_t kLayout = 1;  // raised whenever anything below changes
// Written as a native integer, so a machine of the opposite byte order reads 0x04030201 and Open
// refuses the file.
constexpr std::uint32_t kByteOrder = 0x01020304u;

struct Header {
    char magic[8];
    std::uint32_t layout, byteOrder;
    std::int32_t width, height, opaque;
    std::int32_t opaqueX0, opaqueY0, opaqueX1, opaqueY1;
    // Fills the four bytes that bring sourceSize to offset 48, a multiple of 8; without it the
    // compiler would insert padding there.
    std::uint32_t unused;
    std::uint64_t sourceSize;
    std::int64_t sourceModified;
    std::uint64_t rowsAt, pixelsAt, fileBytes;
};
// One row's measures in fixed-width fields. The flag takes a whole 32-bit word so that the struct
// stays at 24 bytes with no padding.
struct StoredRow {
    std::int32_t first, last, opaqueFirst, opaqueLast;
    std::uint32_t opaqueUniform, opaqueColor;
};
static_assert(sizeof(Header) == 88 && sizeof(StoredRow) == 24, "the layout has no padding to leave uninitialised");

// Rounds the end of the row table up to a multiple of 64. For 10 rows the table ends at 88 + 240 =
// 328, so the pixels start at 384.
std::uint64_t PixelsAt(int height) {
    const std::uint64_t end = sizeof(Header) + static_cast<std::uint64_t>(height) * sizeof(StoredRow);
    return (end + 63) / 64 * 64;
}
}  // namespace

// Gives nothing for a folder or other non-regular file. Stamps are compared for equality, so the
// unit of `modified` matters only in that baking and loading must use the same one.
std::optional<SourceStamp> StampOf(const std::string& path) {
#ifdef DABBLY_CAN_MAP_FILES
    // One call where the system has it (a screen stamps every picture and template it loads).
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
#if defined(__APPLE__)
    const auto& t = st.st_mtimespec;
#else
    const auto& t = st.st_mtim;
#endif
    // Seconds and nanoseconds are joined into one count: 5 s and 7 ns give 5000000007.
    return SourceStamp{static_cast<std::uint64_t>(st.st_size),
                       static_cast<std::int64_t>(t.tv_sec) * 1000000000 + static_cast<std::int64_t>(t.tv_nsec)};
#else
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    const auto modified = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return SourceStamp{static_cast<std::uint64_t>(size),
                       static_cast<std::int64_t>(modified.time_since_epoch().count())};
#endif
}

// The key keeps its own extension, so a.png and a.jpg get separate bakes. The ending has to match
// the suffix BakePictures passes to BakeAssets.
std::string BakedPictureFile(const std::string& folder, const std::string& key) {
    return folder + "/" + key + ".pixels";
}

bool WriteBakedPicture(const std::string& path, const soft::Pixels& pixels, const SourceStamp& source,
                       std::string* why) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.layout = kLayout;
    h.byteOrder = kByteOrder;
    h.width = pixels.width;
    h.height = pixels.height;
    h.opaque = pixels.opaque ? 1 : 0;
    h.opaqueX0 = pixels.opaqueX0, h.opaqueY0 = pixels.opaqueY0;
    h.opaqueX1 = pixels.opaqueX1, h.opaqueY1 = pixels.opaqueY1;
    h.sourceSize = source.size;
    h.sourceModified = source.modified;
    h.rowsAt = sizeof(Header);
    h.pixelsAt = PixelsAt(pixels.height);
    // The cast comes first so that the whole product is computed in 64 bits rather than in int.
    const std::uint64_t pixelBytes = static_cast<std::uint64_t>(pixels.width) * pixels.height * 4;
    h.fileBytes = h.pixelsAt + pixelBytes;
    // Holds everything before the pixels. The zero fill gives the gap between the last row and
    // pixelsAt a fixed content.
    std::vector<unsigned char> bytes(h.pixelsAt, 0);
    std::memcpy(bytes.data(), &h, sizeof h);
    for (int y = 0; y < pixels.height; ++y) {
        const soft::RowSpan& r = pixels.rows[static_cast<std::size_t>(y)];
        const StoredRow s{r.first, r.last, r.opaqueFirst, r.opaqueLast, r.opaqueUniform ? 1u : 0u, r.opaqueColor};
        std::memcpy(bytes.data() + sizeof(Header) + static_cast<std::size_t>(y) * sizeof(StoredRow), &s, sizeof s);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (why) *why = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (ok && pixelBytes) ok = std::fwrite(pixels.data(), 1, pixelBytes, f) == pixelBytes;
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // too, because buffered bytes may only reach the disk here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok && why) *why = "could not write all of " + path;
    return ok;
}

std::shared_ptr<const BakedPicture> BakedPicture::Open(const std::string& path, const SourceStamp& source,
                                                       std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return nullptr;
    };
#ifdef DABBLY_CAN_MAP_FILES
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return refuse("none");
    struct stat st {};
    // Stays MAP_FAILED when fstat fails or the file is shorter than a header, so those cases and a
    // failed mmap share one refusal. The mapping does not need the descriptor once it is made.
    void* map = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(sizeof(Header)))
        // Private and writable: a stray write would land in a page of our own, never in the file.
        map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) return refuse("too short to be one");
    // From here on the object owns the mapping, so each later refusal unmaps it through the
    // destructor.
    std::shared_ptr<BakedPicture> baked(new BakedPicture);
    baked->bytes_ = static_cast<const unsigned char*>(map);
    baked->size_ = static_cast<std::size_t>(st.st_size);

    Header h;
    std::memcpy(&h, baked->bytes_, sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.layout != kLayout || h.byteOrder != kByteOrder)
        return refuse("made by another build");
    // Any difference counts, an older modification time as much as a newer one.
    if (h.sourceSize != source.size || h.sourceModified != source.modified) return refuse("stale");
    const int w = h.width, hgt = h.height;
    // The sides are bounded before they are used to work out offsets and lengths below.
    if (w < 1 || hgt < 1 || w > kMaxPictureSide || hgt > kMaxPictureSide) return refuse("damaged (size)");
    // The offsets are recomputed rather than believed, and the length must match exactly. A 100 by
    // 10 picture has its pixels at 384 and takes 4000 bytes for them, so the file must be 4384
    // bytes long.
    if (h.rowsAt != sizeof(Header) || h.pixelsAt != PixelsAt(hgt) ||
        h.fileBytes != h.pixelsAt + static_cast<std::uint64_t>(w) * hgt * 4 || h.fileBytes != baked->size_)
        return refuse("damaged (length)");
    // The draws read only inside these, so they are checked as a decoder checks its input.
    if (h.opaqueX0 < 0 || h.opaqueX0 > h.opaqueX1 || h.opaqueX1 > w || h.opaqueY0 < 0 || h.opaqueY0 > h.opaqueY1 ||
        h.opaqueY1 > hgt || (h.opaque != 0 && h.opaque != 1))
        return refuse("damaged (opaque part)");
    // Each pair must be ordered and lie within 0 to the width. Equal ends are accepted, as an
    // empty span.
    for (int y = 0; y < hgt; ++y) {
        StoredRow s;
        std::memcpy(&s, baked->bytes_ + sizeof(Header) + static_cast<std::size_t>(y) * sizeof s, sizeof s);
        if (s.first < 0 || s.first > s.last || s.last > w || s.opaqueFirst < 0 || s.opaqueFirst > s.opaqueLast ||
            s.opaqueLast > w)
            return refuse("damaged (rows)");
    }
    baked->width_ = w;
    baked->height_ = hgt;
    return baked;
#else
    (void)path, (void)source;
    return refuse("none");
#endif
}

// Runs only when the last owner lets go; views made by Pixels hold a reference, so the mapping
// outlasts them.
BakedPicture::~BakedPicture() {
#ifdef DABBLY_CAN_MAP_FILES
    if (bytes_) ::munmap(const_cast<unsigned char*>(bytes_), size_);
#endif
}

// A bake that fails or is skipped is not entered in `made`, so an earlier bake of the same key is
// removed at the end. If the folder cannot be made, this returns 1 without looking at any source.
int BakeAssets(const std::string& assets, const std::string& folder, const std::vector<std::string>& extensions,
               const std::string& suffix, const BakeOne& bake, const std::function<void(const std::string&)>& report) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        report("cannot make " + folder + ": " + ec.message());
        return 1;
    }
    int failed = 0;
    std::set<std::string> made;
    // The same keys as the game's index of the assets folder: the path under it, in lower case.
    const fs::path root(assets);
    // Kept apart from `ec` so that an error on a single entry does not end the walk.
    std::error_code walk;
    for (auto it = fs::recursive_directory_iterator(root, walk); !walk && it != fs::recursive_directory_iterator();
         it.increment(walk)) {
        if (!it->is_regular_file(ec)) continue;
        std::string key = it->path().lexically_relative(root).generic_string();
        // The unsigned char parameter matters: tolower is undefined for the negative values a
        // plain char may hold.
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        // The key is already in lower case, so B.PNG matches ".png", while an extension given in
        // capitals would match nothing.
        const bool wanted = std::any_of(extensions.begin(), extensions.end(), [&key](const std::string& ext) {
            return key.size() > ext.size() && key.compare(key.size() - ext.size(), ext.size(), ext) == 0;
        });
        if (!wanted) continue;
        const std::string source = it->path().string();
        // Stamped before the bytes are read: if the source changes in between, the bake carries
        // the older stamp and is refused as stale instead of passing for current.
        const auto stamp = StampOf(source);
        std::ifstream in(source, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Stream buffer iterators leave the stream's state alone, so `in` tells here whether the
        // file opened. An empty file goes on to `bake`.
        if (!stamp || !in) {
            report(source + ": cannot be read");
            ++failed;
            continue;
        }
        // The bake is written under a temporary name in the same folder and renamed when complete,
        // so the final name never shows a half-written file. Key a/b.png with suffix .pixels
        // becomes a/b.png.pixels.
        const std::string out = folder + "/" + key + suffix, part = out + ".part";
        fs::create_directories(fs::path(out).parent_path(), ec);
        std::string why;
        const BakeResult result = bake(bytes, key, *stamp, part, &why);
        if (result == BakeResult::Baked) {
            fs::rename(part, out, ec);
            if (!ec) {
                // Normalised here and in the sweep below, so that spellings such as ./out/a and
                // out/a compare equal.
                made.insert(fs::path(out).lexically_normal().string());
                continue;
            }
            why = "cannot be stored as " + out + ": " + ec.message();
        }
        // Reached after a skip, a failure or a failed rename. The temporary file may not exist,
        // which remove does not treat as an error.
        fs::remove(part, ec);
        if (result != BakeResult::Skipped) {
            report(source + ": " + why);
            ++failed;
        }
    }
    // Has to be reported before the sweep, which reuses `walk`.
    if (walk) {
        report("cannot read all of " + assets + ": " + walk.message());
        ++failed;
    }
    // What nothing is baked into any more goes, so the folder holds exactly this build's bakes.
    std::vector<fs::path> gone;
    // Paths are collected first and deleted afterwards, because what an iterator shows of a folder
    // that changes during the walk is unspecified.
    for (auto it = fs::recursive_directory_iterator(folder, walk); !walk && it != fs::recursive_directory_iterator();
         it.increment(walk))
        if (it->is_regular_file(ec) && it->path().string().size() > suffix.size() &&
            it->path().string().compare(it->path().string().size() - suffix.size(), suffix.size(), suffix) == 0 &&
            !made.count(it->path().lexically_normal().string()))
            gone.push_back(it->path());
    for (const fs::path& p : gone) fs::remove(p, ec);
    return failed;
}

int BakePictures(const std::string& assets, const std::string& folder,
                 const std::function<void(const std::string&)>& report) {
    auto bake = [](const std::string& bytes, const std::string& key, const SourceStamp& stamp,
                   const std::string& out, std::string* why) {
        const SpritePtr sprite = DecodePicture(bytes, key, why);
        // A failed decode and a sprite without pixels both end as Failed; this callback never
        // skips.
        const std::shared_ptr<const soft::Pixels> pixels = sprite ? sprite->pixels() : nullptr;
        if (!pixels) return BakeResult::Failed;
        return WriteBakedPicture(out, *pixels, stamp, why) ? BakeResult::Baked : BakeResult::Failed;
    };
    return BakeAssets(assets, folder, {".png", ".jpg"}, ".pixels", bake, report);
}

// Makes a new view on each call: the row measures are copied, the pixel data is passed as a
// pointer into the mapping. shared_from_this works because Open, the only maker, puts the object
// in a shared_ptr.
std::unique_ptr<soft::Pixels> BakedPicture::Pixels() const {
    Header h;
    std::memcpy(&h, bytes_, sizeof h);
    // The cast is aligned: a mapping starts on a page boundary and pixelsAt is a multiple of 64.
    const auto* data = reinterpret_cast<const std::uint32_t*>(bytes_ + h.pixelsAt);
    auto p = std::make_unique<soft::Pixels>(width_, height_, data, shared_from_this());
    p->opaque = h.opaque == 1;
    p->opaqueX0 = h.opaqueX0, p->opaqueY0 = h.opaqueY0, p->opaqueX1 = h.opaqueX1, p->opaqueY1 = h.opaqueY1;
    for (int y = 0; y < height_; ++y) {
        StoredRow s;
        std::memcpy(&s, bytes_ + sizeof(Header) + static_cast<std::size_t>(y) * sizeof s, sizeof s);
        p->rows[static_cast<std::size_t>(y)] = {s.first, s.last, s.opaqueFirst, s.opaqueLast, s.opaqueUniform != 0,
                                                s.opaqueColor};
    }
    return p;
}
}  // namespace eng
