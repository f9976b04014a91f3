// Rewrites the packaged PNG pictures so that they decode quickly, keeping every pixel:
//
//   repack_pictures [--check] FILE_OR_FOLDER ...
//
// Encoders such as libpng pick each row's filter for the smallest file, mostly "Paeth" and "average",
// which are the slowest to undo (each byte waits for the one before it, through a three-way choice).
// This tool keeps the header and every other chunk as they are and only re-encodes the image data, every
// row filtered "up" (a plain vector add to undo) unless that makes the file more than a tenth larger than
// the best of "none", "sub" and "up" per row, and compressed at libdeflate's strongest level, so files
// stay about as small. The new image data is decoded again and
// compared byte for byte with the original before a file is replaced. Interlaced, 16-bit and packed
// pictures are left alone. --check only reports what would change, and fails when anything would.
#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<std::uint8_t>;

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
void Put32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

struct Chunk {
    std::string type;
    Bytes data;
};

int Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the filters of `raw` (rows of 1 + rowBytes) in place into `pixels`; false on a bad filter byte.
bool Unfilter(const Bytes& raw, std::size_t rows, std::size_t rowBytes, int bpp, Bytes& pixels) {
    pixels.assign(rows * rowBytes, 0);
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint8_t* in = raw.data() + y * (rowBytes + 1);
        std::uint8_t* row = pixels.data() + y * rowBytes;
        const std::uint8_t* up = y ? row - rowBytes : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            int a = i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0, b = up ? up[i] : 0;
            int c = up && i >= static_cast<std::size_t>(bpp) ? up[i - bpp] : 0, pred = 0;
            switch (in[0]) {
                case 0: break;
                case 1: pred = a; break;
                case 2: pred = b; break;
                case 3: pred = (a + b) >> 1; break;
                case 4: pred = Paeth(a, b, c); break;
                default: return false;
            }
            row[i] = static_cast<std::uint8_t>(in[1 + i] + pred);
        }
    }
    return true;
}

// Each row as "up" (the first row, with nothing above, as it is: the same thing) when `allUp`, else as
// none, sub or up, whichever gives the smallest sum of differences (read as signed bytes).
Bytes Filter(const Bytes& pixels, std::size_t rows, std::size_t rowBytes, int bpp, bool allUp) {
    Bytes raw(rows * (rowBytes + 1));
    Bytes trial[3];
    for (auto& t : trial) t.resize(rowBytes);
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint8_t* row = pixels.data() + y * rowBytes;
        const std::uint8_t* up = y ? row - rowBytes : nullptr;
        long cost[3] = {0, 0, 0};
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const std::uint8_t a = i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0, b = up ? up[i] : 0;
            const std::uint8_t v[3] = {row[i], static_cast<std::uint8_t>(row[i] - a),
                                       static_cast<std::uint8_t>(row[i] - b)};
            for (int f = 0; f < 3; ++f) {
                trial[f][i] = v[f];
                cost[f] += std::abs(static_cast<int>(static_cast<std::int8_t>(v[f])));
            }
        }
        int best = allUp ? 2 : 0;
        for (int f = 1; f < 3 && !allUp; ++f)
            if (cost[f] < cost[best]) best = f;
        raw[y * (rowBytes + 1)] = static_cast<std::uint8_t>(best);
        std::memcpy(raw.data() + y * (rowBytes + 1) + 1, trial[best].data(), rowBytes);
    }
    return raw;
}

Bytes Compress(const Bytes& raw) {
    libdeflate_compressor* packer = libdeflate_alloc_compressor(12);
    Bytes out(libdeflate_zlib_compress_bound(packer, raw.size()));
    out.resize(libdeflate_zlib_compress(packer, raw.data(), raw.size(), out.data(), out.size()));
    libdeflate_free_compressor(packer);
    return out;
}

bool SameFilters(const Bytes& a, const Bytes& b, std::size_t rows, std::size_t rowBytes) {
    for (std::size_t y = 0; y < rows; ++y)
        if (a[y * (rowBytes + 1)] != b[y * (rowBytes + 1)]) return false;
    return true;
}

bool ReadFile(const fs::path& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// What happened to one file, for the report.
enum class Outcome { Repacked, Unchanged, Skipped, Failed };

Outcome Repack(const fs::path& path, bool check, std::string& note) {
    Bytes file;
    if (!ReadFile(path, file)) {
        note = "cannot read it";
        return Outcome::Failed;
    }
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) {
        note = "not a PNG";
        return Outcome::Skipped;
    }
    std::vector<Chunk> chunks;
    Bytes packed;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t len = Be32(file.data() + at);
        if (len > file.size() - at - 12) {
            note = "truncated chunk";
            return Outcome::Failed;
        }
        Chunk c{std::string(reinterpret_cast<const char*>(file.data() + at + 4), 4),
                Bytes(file.data() + at + 8, file.data() + at + 8 + len)};
        at += 12 + len;
        if (c.type == "IDAT") {
            packed.insert(packed.end(), c.data.begin(), c.data.end());
            if (chunks.empty() || chunks.back().type != "IDAT") chunks.push_back({"IDAT", {}});
            continue;
        }
        chunks.push_back(std::move(c));
    }
    if (chunks.empty() || chunks.front().type != "IHDR" || chunks.front().data.size() != 13 || packed.empty()) {
        note = "no header or no image data";
        return Outcome::Failed;
    }
    const Bytes& h = chunks.front().data;
    const std::uint32_t width = Be32(h.data()), height = Be32(h.data() + 4);
    const int depth = h[8], colour = h[9], interlace = h[12];
    const int channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 3 ? 1 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
    if (depth != 8 || interlace != 0 || channels == 0) {
        note = "not an 8-bit, non-interlaced picture";
        return Outcome::Skipped;
    }
    const std::size_t rowBytes = std::size_t{width} * channels, rawSize = (rowBytes + 1) * height;
    Bytes raw(rawSize);
    std::size_t got = 0;
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    const bool inflated = libdeflate_zlib_decompress(inflater, packed.data(), packed.size(), raw.data(), rawSize,
                                                     &got) == LIBDEFLATE_SUCCESS && got == rawSize;
    Bytes pixels, again;
    if (!inflated || !Unfilter(raw, height, rowBytes, channels, pixels)) {
        libdeflate_free_decompressor(inflater);
        note = "damaged image data";
        return Outcome::Failed;
    }
    // "Up" everywhere undoes fastest (a plain vector add; "sub" waits for the pixel to its left), so it is
    // taken unless it makes the file more than a tenth larger than the smallest choice per row.
    Bytes filtered = Filter(pixels, height, rowBytes, channels, true);
    Bytes repacked = Compress(filtered);
    {
        Bytes smallest = Filter(pixels, height, rowBytes, channels, false);
        Bytes packedSmallest = Compress(smallest);
        if (repacked.size() * 10 > packedSmallest.size() * 11) {
            filtered.swap(smallest);
            repacked.swap(packedSmallest);
        }
    }
    if (SameFilters(raw, filtered, height, rowBytes)) {
        libdeflate_free_decompressor(inflater);
        note = "already stored this way";
        return Outcome::Unchanged;
    }
    // Decoded again from the new bytes, the pixels must be exactly the old ones.
    Bytes back(rawSize);
    const bool same = !repacked.empty() &&
                      libdeflate_zlib_decompress(inflater, repacked.data(), repacked.size(), back.data(), rawSize,
                                                 &got) == LIBDEFLATE_SUCCESS &&
                      got == rawSize && Unfilter(back, height, rowBytes, channels, again) && again == pixels;
    libdeflate_free_decompressor(inflater);
    if (!same) {
        note = "re-encoded pixels differ; left as it was";
        return Outcome::Failed;
    }

    Bytes out(kSignature, kSignature + 8);
    for (const Chunk& c : chunks) {
        const Bytes& data = c.type == "IDAT" ? repacked : c.data;
        Put32(out, static_cast<std::uint32_t>(data.size()));
        const std::size_t start = out.size();
        out.insert(out.end(), c.type.begin(), c.type.end());
        out.insert(out.end(), data.begin(), data.end());
        Put32(out, libdeflate_crc32(0, out.data() + start, data.size() + 4));
    }
    note = std::to_string(file.size()) + " -> " + std::to_string(out.size()) + " bytes";
    if (check) return Outcome::Repacked;
    const fs::path temp = path.string() + ".part";
    {
        std::ofstream o(temp, std::ios::binary);
        o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!o.flush()) {
            note = "cannot write " + temp.string();
            return Outcome::Failed;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        note = "cannot replace it: " + ec.message();
        fs::remove(temp, ec);
        return Outcome::Failed;
    }
    return Outcome::Repacked;
}
}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
            continue;
        }
        std::error_code ec;
        if (fs::is_directory(a, ec)) {
            for (const auto& e : fs::recursive_directory_iterator(a, ec))
                if (e.is_regular_file() && e.path().extension() == ".png") files.push_back(e.path());
        } else {
            files.emplace_back(a);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: repack_pictures [--check] FILE_OR_FOLDER ...\n");
        return 2;
    }
    std::sort(files.begin(), files.end());
    int failed = 0, repacked = 0;
    for (const fs::path& f : files) {
        std::string note;
        const Outcome o = Repack(f, check, note);
        failed += o == Outcome::Failed;
        repacked += o == Outcome::Repacked;
        if (o != Outcome::Unchanged)
            std::printf("%s: %s%s\n", f.string().c_str(),
                        o == Outcome::Repacked ? (check ? "would repack, " : "repacked, ") : "",
                        note.c_str());
    }
    std::printf("%d of %zu pictures %s, %d failed\n", repacked, files.size(), check ? "to repack" : "repacked",
                failed);
    return failed || (check && repacked) ? 1 : 0;
}
