// A small PDF object writer: objects streamed to a file as they come, then a
// classic cross-reference table and the trailer.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrelo/atomic_file.h"

namespace vantrelo::export_detail {

// The shortest decimal text that reads back as the same 32-bit float, always
// in plain positional form (PDF has no exponent notation): 612, 595.28, 0.5.
// Not-a-number and infinities give 0.
std::string pdf_real(float value);

class PdfWriter {
  public:
    explicit PdfWriter(AtomicFile& out) : out_(out) {}

    // "%PDF-1.7" and a comment line of high bytes that marks the file as binary.
    std::expected<void, std::string> write_header();
    // "N 0 obj" body "endobj"; `body` is a whole PDF value such as a dictionary.
    std::expected<void, std::string> write_object(std::uint32_t number, std::string_view body);
    // A stream object: the dictionary gets `entries` and the stream's /Length.
    std::expected<void, std::string> write_stream_object(std::uint32_t number, std::string_view entries,
                                                         std::span<const std::uint8_t> data);
    // The cross-reference table of objects 1..n (every one must have been
    // written) and the trailer naming `root` as the catalog.
    std::expected<void, std::string> write_trailer(std::uint32_t root);

  private:
    std::expected<void, std::string> begin_object(std::uint32_t number);
    std::expected<void, std::string> put(std::string_view text) {
        return out_.write(text.data(), text.size());
    }

    AtomicFile& out_;
    std::vector<std::uint64_t> offsets_;  // by object number; 0 = not written
};

}  // namespace vantrelo::export_detail
