#include "export/page_image.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace vantrelo::export_detail {

void premultiplied_row_to_rgb(const std::uint8_t* row, std::uint32_t width, std::uint8_t* dst) {
    for (std::uint32_t x = 0; x < width; ++x) {
        std::uint32_t v;
        std::memcpy(&v, row + std::size_t(x) * 4, 4);
        const std::uint32_t a = v >> 24;
        std::uint8_t r = std::uint8_t(v >> 16), g = std::uint8_t(v >> 8), b = std::uint8_t(v);
        if (a == 0) {
            r = g = b = 255;
        } else if (a != 255) {
            const float af = float(a) / 255.0f;
            auto un = [af](std::uint8_t c) {
                const float q = float(c) / af;
                return std::uint8_t(std::clamp(q, 0.0f, 255.0f));
            };
            r = un(r);
            g = un(g);
            b = un(b);
        }
        dst[0] = r;
        dst[1] = g;
        dst[2] = b;
        dst += 3;
    }
}

namespace {

std::string zlib_reason(const z_stream& stream, int code) {
    if (stream.msg) return stream.msg;
    const char* text = zError(code);
    return text ? text : "unknown error";
}

class Deflater {
  public:
    Deflater() { std::memset(&stream_, 0, sizeof stream_); }
    ~Deflater() {
        if (open_) deflateEnd(&stream_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    std::expected<void, std::string> open(std::size_t expected_input) {
        const int rc = deflateInit(&stream_, 1);
        if (rc != Z_OK) return std::unexpected("Compression error: " + zlib_reason(stream_, rc));
        open_ = true;
        // Page images compress well; start small and grow as needed.
        out_.resize(std::max<std::size_t>(expected_input / 16, std::size_t(1) << 16));
        return {};
    }

    std::expected<void, std::string> feed(const std::uint8_t* data, std::size_t size) {
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = uInt(size);
        while (stream_.avail_in > 0) {
            make_room();
            const int rc = deflate(&stream_, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                return std::unexpected("Compression error: " + zlib_reason(stream_, rc));
        }
        return {};
    }

    std::expected<std::vector<std::uint8_t>, std::string> finish() {
        for (;;) {
            make_room();
            const int rc = deflate(&stream_, Z_FINISH);
            if (rc == Z_STREAM_END) break;
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                return std::unexpected("Compression finish error: " + zlib_reason(stream_, rc));
        }
        out_.resize(stream_.total_out);
        return std::move(out_);
    }

  private:
    void make_room() {
        if (stream_.avail_out > 0) return;
        const std::size_t used = stream_.total_out;
        if (out_.size() - used < 4096) out_.resize(out_.size() * 2);
        stream_.next_out = out_.data() + used;
        stream_.avail_out = uInt(std::min<std::size_t>(out_.size() - used, std::numeric_limits<uInt>::max()));
    }

    z_stream stream_;
    std::vector<std::uint8_t> out_;
    bool open_ = false;
};

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> compress_page_rgb(const Pixmap& raster) {
    const std::uint32_t width = raster.width(), height = raster.height();
    const std::size_t row_bytes = std::size_t(width) * 3;
    Deflater deflater;
    if (auto ok = deflater.open(row_bytes * height); !ok) return std::unexpected(ok.error());
    if (!raster.valid() || width == 0 || height == 0) return deflater.finish();

    // Convert a strip of rows at a time: the RGB copy of a whole page never exists.
    const std::uint32_t strip_rows =
        std::max<std::uint32_t>(1, std::uint32_t((std::size_t(1) << 18) / row_bytes));
    std::vector<std::uint8_t> strip(row_bytes * strip_rows);
    const std::uint8_t* base = raster.data();
    const std::size_t stride = raster.stride();
    for (std::uint32_t y = 0; y < height; y += strip_rows) {
        const std::uint32_t rows = std::min(strip_rows, height - y);
        for (std::uint32_t r = 0; r < rows; ++r)
            premultiplied_row_to_rgb(base + std::size_t(y + r) * stride, width, strip.data() + r * row_bytes);
        if (auto ok = deflater.feed(strip.data(), rows * row_bytes); !ok) return std::unexpected(ok.error());
    }
    return deflater.finish();
}

}  // namespace vantrelo::export_detail
