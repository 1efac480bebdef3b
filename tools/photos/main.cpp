// Generates the four sample photos: make_photos <output dir> [<preview dir>]
// Writes rooftop-express-{1..4}.webp (and PNG previews when a second folder is given).
#include <cairo.h>

#include <cstdio>
#include <string>

#include "photo_kit.h"
#include "scenes.h"

namespace {

// One photo to make. The surface returned by draw belongs to the caller, which destroys it after
// copying the pixels.
struct PhotoJob {
    const char* name;
    int width, height;
    // A size to aim for, not a limit: the file may come out somewhat larger or smaller.
    std::size_t target_bytes;
    cairo_surface_t* (*draw)(int, int);
    photos::Look look;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output dir> [<preview dir>]\n", argv[0]);
        return 2;
    }
    const std::string out_dir = argv[1];
    const std::string preview_dir = argc > 2 ? argv[2] : "";

    photos::Look skyline;
    skyline.seed = 11;
    skyline.grain = 6.5f;
    photos::Look rooftop;
    rooftop.seed = 22;
    rooftop.grain = 6.5f;
    photos::Look street;
    street.seed = 33;
    street.grain = 6.0f;
    street.bloom_threshold = 185;
    photos::Look doorway;
    doorway.seed = 44;
    doorway.grain = 5.0f;
    doorway.bloom_threshold = 210;

    const PhotoJob jobs[] = {
        {"rooftop-express-1", 1920, 1081, 283446, photos::draw_skyline, skyline},
        {"rooftop-express-2", 1440, 1800, 349680, photos::draw_rooftop, rooftop},
        {"rooftop-express-3", 1600, 1067, 391278, photos::draw_street_from_above, street},
        {"rooftop-express-4", 1920, 2400, 424338, photos::draw_lit_doorway, doorway},
    };
    // A failed photo sets this to 1 but does not stop the remaining jobs.
    int status = 0;
    for (const PhotoJob& job : jobs) {
        cairo_surface_t* surface = job.draw(job.width, job.height);
        // The pixels are copied into the image, so the surface can be released straight away.
        photos::Image image = photos::from_surface(surface);
        cairo_surface_destroy(surface);
        // Runs before both outputs, so the preview shows the same graded picture that is encoded.
        photos::apply_look(image, job.look);
        if (!preview_dir.empty()) {
            cairo_surface_t* preview =
                cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
            unsigned char* data = cairo_image_surface_get_data(preview);
            const int stride = cairo_image_surface_get_stride(preview);
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    const float* p = &image.rgb[(std::size_t(y) * image.width + x) * 3];
                    // Grading can push values outside 0 to 255, so they are clamped before the
                    // conversion. Fractions are dropped here, while encode_webp rounds: 254.7
                    // becomes 254 in the preview and 255 in the WebP.
                    auto byte = [](float v) { return std::uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
                    // An RGB24 pixel is a native-endian 32-bit word with red in bits 16 to 23. The
                    // stride counts bytes, so the row offset is applied before the cast.
                    reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride)[x] =
                        byte(p[0]) << 16 | byte(p[1]) << 8 | byte(p[2]);
                }
            // Cairo has to be told that its pixels were changed directly before it uses the
            // surface again.
            cairo_surface_mark_dirty(preview);
            cairo_surface_write_to_png(preview, (preview_dir + "/" + job.name + ".png").c_str());
            cairo_surface_destroy(preview);
        }
        int quality = 0;
        const auto bytes = photos::encode_webp(image, job.target_bytes, 60, 95, &quality);
        const std::string path = out_dir + "/" + job.name + ".webp";
        // Empty bytes mean that no encoding succeeded.
        if (bytes.empty() || !photos::write_file(path, bytes)) {
            std::fprintf(stderr, "failed to write %s\n", path.c_str());
            status = 1;
            continue;
        }
        std::printf("%s: %dx%d, quality %d, %zu bytes (target %zu)\n", path.c_str(), job.width, job.height,
                    quality, bytes.size(), job.target_bytes);
    }
    return status;
}
