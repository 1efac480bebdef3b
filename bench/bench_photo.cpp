// A 12-megapixel photo (4000 x 3000, generated) through the photo pipeline
// with each filter, the decoders at that size, and beside them ImageMagick's
// convert on the same picture for the operations it has in common, with its
// own read and write time (convert in.ppm out.ppm) subtracted.
//
// Usage: bench_photo [convert-path] (default /usr/bin/convert; "none" skips it).
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../tests/photo_fixtures.h"
#include "thread_pool.h"
#include "vantrelo/photo.h"

// Declared here by the program, as POSIX expects, and passed to posix_spawn() so that convert runs
// with this process's environment.
extern char** environ;

namespace {

using namespace vantrelo;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kWidth = 4000, kHeight = 3000;
constexpr double kMegapixels = double(kWidth) * kHeight / 1e6;
constexpr int kRuns = 5;

// Best of a few runs, in seconds.
double best_of(int runs, const std::function<void()>& work) {
    // Starts far above any real time, so the first run replaces it. The minimum is used because
    // other load on the machine can only make a run slower.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

// Starts the program directly, without a shell, so arguments need no quoting. The first one must
// be a path, since posix_spawn() doesn't search PATH. True means that it ran and exited with 0.
bool run_process(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers refer to the strings in `args`, which outlive the call. The cast is there
    // because the interface takes non-const pointers, and the null after the loop ends the list.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Net wall time of convert with the operations: the best of a few runs minus
// the best of as many plain read-and-write runs made in between them, so that
// a busy machine shifts both alike. Negative when convert fails.
double time_convert_net(const std::string& convert, const std::string& in,
                        const std::vector<std::string>& ops, const std::string& out) {
    // convert applies operations in the order given, between reading and writing, so they must
    // stand between the two file names.
    std::vector<std::string> with_ops{convert, in};
    with_ops.insert(with_ops.end(), ops.begin(), ops.end());
    with_ops.push_back(out);
    const std::vector<std::string> plain{convert, in, out};
    bool ok = true;
    double best_ops = 1e30, best_plain = 1e30;
    for (int i = 0; i < 4 && ok; ++i) {
        // Once a run has failed, `ok` short-circuits and no further process is started. The time
        // of such a round is meaningless, but the final line then returns -1 instead of using it.
        best_plain = std::min(best_plain, best_of(1, [&] { ok = ok && run_process(plain); }));
        best_ops = std::min(best_ops, best_of(1, [&] { ok = ok && run_process(with_ops); }));
    }
    return ok ? best_ops - best_plain : -1.0;
}

struct Row {
    std::string name;
    PhotoAdjustments adj;
    std::vector<std::string> magick;  // comparable convert operations, empty when none
};

// The filter's number is the index, so the names must keep the order of the enum. The 18 entries
// cover 0 to 17, and a filter added to the enum needs a name here before main() lists it.
const char* filter_name(ImageFilter f) {
    static const char* names[] = {"none",        "comic",    "noir",      "process", "posterize",
                                  "lineArt",     "halftone", "dotScreen", "sepia",   "chrome",
                                  "instant",     "tonal",    "bloom",     "gloom",   "pixellate",
                                  "crystallize", "edgeWork", "vignette"};
    return names[int(f)];
}

}  // namespace

int main(int argc, char** argv) {
    const std::string convert = argc > 1 ? argv[1] : "/usr/bin/convert";
    // With "none" or a path that doesn't exist, the comparison columns stay empty and no temporary
    // picture is written.
    const bool with_magick = convert != "none" && std::filesystem::exists(convert);

    // Three bytes a pixel, 36,000,000 in all. The PPM file, the encoders and the pipeline all
    // start from this buffer, so they work on the same picture.
    const DecodedImage photo{.width = kWidth,
                             .height = kHeight,
                             .layout = PixelLayout::Rgb8,
                             .pixels = fixtures::synthetic_photo(kWidth, kHeight, 3)};

    std::vector<Row> rows;
    // Default settings, so this row shows the base cost that the rows below also contain.
    rows.push_back({"convert only", {}, {}});
    for (int f = 1; f <= 17; ++f) {
        Row r{std::string("filter ") + filter_name(ImageFilter(f)), {}, {}};
        r.adj.filter = ImageFilter(f);
        if (r.adj.filter == ImageFilter::Sepia) r.magick = {"-sepia-tone", "80%"};
        if (r.adj.filter == ImageFilter::Posterize) r.magick = {"-posterize", "5"};
        if (r.adj.filter == ImageFilter::Vignette) r.magick = {"-vignette", "0x40"};
        if (r.adj.filter == ImageFilter::EdgeWork) r.magick = {"-edge", "1"};
        // 1.5625% is 1/64 and 6400% is 64 times, so scaling down and up again leaves blocks of
        // about 64 pixels.
        if (r.adj.filter == ImageFilter::Pixellate) r.magick = {"-scale", "1.5625%", "-scale", "6400%"};
        rows.push_back(r);
    }
    // The operations are brightness 120%, saturation 130% and hue unchanged. They have no
    // counterpart for warmth or contrast, so the ratio for this row is only a rough guide.
    Row tone{"tone (exposure, contrast, saturation, warmth)", {}, {"-modulate", "120,130,100"}};
    tone.adj.exposure = 0.3f, tone.adj.contrast = 1.2f, tone.adj.saturation = 1.3f, tone.adj.warmth = 0.2f;
    rows.push_back(tone);
    Row turn{"quarter turn", {}, {"-rotate", "90"}};
    turn.adj.quarter_turns = 1;
    rows.push_back(turn);
    Row flip{"turn and flip", {}, {"-rotate", "90", "-flop"}};
    flip.adj.quarter_turns = 1, flip.adj.flip_horizontal = true;
    rows.push_back(flip);
    Row cut{"instant alpha", {}, {}};
    cut.adj.instant_alpha = true;
    rows.push_back(cut);
    Row all{"turn, cut, tone and comic", {}, {}};
    all.adj.quarter_turns = 3, all.adj.instant_alpha = true, all.adj.saturation = 1.2f;
    all.adj.filter = ImageFilter::Comic;
    rows.push_back(all);

    std::string ppm_in, ppm_out;
    if (with_magick) {
        const auto dir = std::filesystem::temp_directory_path() / "vantrelo-bench-photo";
        std::filesystem::create_directories(dir);
        ppm_in = (dir / "in.ppm").string();
        ppm_out = (dir / "out.ppm").string();
        std::ofstream f(ppm_in, std::ios::binary);
        // A binary PPM is this short text header followed by raw RGB bytes, so the Rgb8 pixels can
        // be written as they are.
        f << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        f.write(reinterpret_cast<const char*>(photo.pixels.data()), std::streamsize(photo.pixels.size()));
        // Closed now so that the whole picture is on disk before convert reads it.
        f.close();
    }

    std::printf("12-megapixel photo (%u x %u), best of %d; threads: pool default\n", kWidth, kHeight, kRuns);
    std::printf("%-46s %10s %12s %12s %8s\n", "operation", "ms", "MP/s", "convert MP/s", "ratio");
    for (const Row& r : rows) {
        // The result is checked inside the timed work: an empty image would look like a very fast
        // run, so the program stops instead.
        const double t = best_of(kRuns, [&] {
            RgbaImage out = process_element_photo(photo, r.adj);
            if (out.pixels.empty()) std::abort();
        });
        const double mps = kMegapixels / t;
        if (with_magick && !r.magick.empty()) {
            const double tm = time_convert_net(convert, ppm_in, r.magick, ppm_out);
            // Not only a failed convert gives zero or less: for a cheap operation, noise can make
            // the plain run the slower one. Both cases show 0 for speed and ratio. Otherwise a
            // ratio above 1 means this pipeline is faster.
            const double magick = tm > 0 ? kMegapixels / tm : 0;
            std::printf("%-46s %10.1f %12.1f %12.1f %8.2f\n", r.name.c_str(), t * 1e3, mps, magick,
                        magick > 0 ? mps / magick : 0.0);
        } else {
            std::printf("%-46s %10.1f %12.1f\n", r.name.c_str(), t * 1e3, mps);
        }
    }

    // One thread, for comparison with the pool.
    {
        // The returned old limit is put back at the end of the block. Without that, the decoding
        // and shrinking below would be timed on one thread as well.
        const unsigned previous = set_parallel_thread_limit(1);
        PhotoAdjustments comic;
        comic.filter = ImageFilter::Comic;
        const double t = best_of(3, [&] { process_element_photo(photo, comic); });
        std::printf("%-46s %10.1f %12.1f\n", "filter comic, one thread", t * 1e3, kMegapixels / t);
        PhotoAdjustments turned;
        turned.quarter_turns = 1;
        const double tt = best_of(3, [&] { process_element_photo(photo, turned); });
        std::printf("%-46s %10.1f %12.1f\n", "quarter turn, one thread", tt * 1e3, kMegapixels / tt);
        set_parallel_thread_limit(previous);
    }

    // Decoding.
    const auto rgba = to_rgba_image(photo);
    auto png = fixtures::png_layout(kWidth, kHeight, 2 /* PNG_COLOR_TYPE_RGB */, 8);
    // Points into the photo's own pixels, which live until main() ends, so nothing is copied
    // before encoding.
    png.rows = photo.pixels.data();
    // Everything is encoded once, while the array is filled, so the loop below times decoding
    // alone.
    struct Encoded {
        const char* name;
        fixtures::Bytes bytes;
    } encoded[] = {
        {"decode JPEG q90 baseline", fixtures::encode_jpeg(photo.pixels.data(), kWidth, kHeight, 90, false)},
        {"decode JPEG q90 progressive",
         fixtures::encode_jpeg(photo.pixels.data(), kWidth, kHeight, 90, true)},
        {"decode PNG", fixtures::encode_png(png)},
        {"decode WebP lossy q90",
         fixtures::encode_webp(photo.pixels.data(), kWidth, kHeight, false, false, 90)},
    };
    for (const auto& e : encoded) {
        const double t = best_of(3, [&] {
            auto d = decode_image_bytes(e.bytes, 1024, 1024);
            if (!d) std::abort();
        });
        // Speed is given in pixels of the full photo, which makes the formats comparable whatever
        // their encoded size, shown at the end of the row.
        std::printf("%-46s %10.1f %12.1f   (%.1f MB)\n", e.name, t * 1e3, kMegapixels / t,
                    double(e.bytes.size()) / 1e6);
    }
    const double ts = best_of(3, [&] { shrink_to_fit(photo, 1024, 1024); });
    std::printf("%-46s %10.1f %12.1f\n", "shrink to fit 1024 x 1024", ts * 1e3, kMegapixels / ts);
    if (with_magick) {
        // convert keeps the proportions and fits the picture inside the box, so 4000 x 3000
        // becomes 1024 x 768.
        const double tm = time_convert_net(convert, ppm_in, {"-resize", "1024x1024"}, ppm_out);
        std::printf("%-46s %10.1f %12.1f\n", "convert -resize 1024x1024 (net)", tm * 1e3, kMegapixels / tm);
    }
    return 0;
}
