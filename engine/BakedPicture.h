#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
namespace soft {
struct Pixels;
}

// A packaged picture decoded at build time (tools/bake_assets) into a file of the renderer's own pixels,
// rows measured: the game maps it and draws from the mapped file as it is, instead of reading, inflating
// and unfiltering the PNG and measuring every row again at each start. Only the pages a draw touches are
// read, and they come from the file cache, never from fresh memory.
//
// A baked picture names what it was made from by that file's size and modification time; one whose source
// has changed since (or that is damaged, or of another build's layout) is refused, and the game decodes the
// source as before.
struct SourceStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // in nanoseconds where the system says (else the file system's own units)
    bool operator==(const SourceStamp&) const = default;
};
// The stamp of the file at `path`; nothing when it cannot be read.
std::optional<SourceStamp> StampOf(const std::string& path);

// Writes `pixels` (measured) to `path` as the baked form of a source stamped `source`. False with *why.
bool WriteBakedPicture(const std::string& path, const soft::Pixels& pixels, const SourceStamp& source,
                       std::string* why);

class BakedPicture : public std::enable_shared_from_this<BakedPicture> {
public:
    // The baked picture at `path` made from a source stamped `source`, mapped and checked; null with *why
    // when there is none, it is stale or it does not hold together.
    static std::shared_ptr<const BakedPicture> Open(const std::string& path, const SourceStamp& source,
                                                    std::string* why);
    ~BakedPicture();
    BakedPicture(const BakedPicture&) = delete;
    BakedPicture& operator=(const BakedPicture&) = delete;
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels, drawn from the mapping (which they keep alive).
    std::unique_ptr<soft::Pixels> Pixels() const;

private:
    BakedPicture() = default;
    const unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
    int width_ = 0, height_ = 0;
};

// Bakes every PNG and JPEG under the assets folder `assets` into `folder` (made when missing), each decoded
// exactly as the game decodes it; baked files of pictures that are gone are removed. Each picture that
// cannot be baked is reported through `report` (the game then decodes it itself). Returns how many failed.
int BakePictures(const std::string& assets, const std::string& folder,
                 const std::function<void(const std::string&)>& report);

// The walk every bake takes: for each file under `assets` whose lower-case path (its key) ends in one of
// `extensions`, `bake` writes the bake of its bytes to the file it is given; it lands as
// folder/<key><suffix>. Files with that suffix that nothing was baked into are removed. Each failure is
// reported; returns how many there were.
enum class BakeResult { Baked, Skipped, Failed };
using BakeOne = std::function<BakeResult(const std::string& bytes, const std::string& key, const SourceStamp& stamp,
                                         const std::string& out, std::string* why)>;
int BakeAssets(const std::string& assets, const std::string& folder, const std::vector<std::string>& extensions,
               const std::string& suffix, const BakeOne& bake, const std::function<void(const std::string&)>& report);

// The file name under a folder of baked pictures for the packaged picture whose lower-case path under the
// assets folder is `key` ("sprite/bingoxiaochu/gamebg/1.png").
std::string BakedPictureFile(const std::string& folder, const std::string& key);
}  // namespace eng
