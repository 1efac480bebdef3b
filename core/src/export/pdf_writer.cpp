/*
 * Lays out the structure of a PDF file: header, numbered objects, cross-reference table and
 * trailer. Each object notes the output size at its start in offsets_, indexed by object number,
 * and write_trailer turns those into the table. The header must come first and the trailer last;
 * objects may come in any order, but each number is used once and none may be skipped.
 */
#include "export/pdf_writer.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace vantrelo::export_detail {

namespace {
// A classic cross-reference entry holds a ten-digit offset.
constexpr std::uint64_t kMaxXrefOffset = 9'999'999'999ull;
}  // namespace

std::string pdf_real(float value) {
    if (!std::isfinite(value)) return "0";
    // The shortest round-tripping digits come from the scientific form; they
    // are then laid out positionally, padded with zeros where needed.
    char buffer[64];
    // PDF numbers have no exponent form, so the result is taken apart: 612.5 gives 6.125e+02,
    // hence digits 6125 and exponent 2, laid out as 612.5.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (result.ec != std::errc()) return "0";
    const std::string_view text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    int exponent = 0;
    const std::string_view exp_text = text.substr(e + 1);
    // from_chars rejects a leading plus sign, so it is stepped over.
    std::from_chars(exp_text.data() + (exp_text.front() == '+' ? 1 : 0), exp_text.data() + exp_text.size(),
                    exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Also catches negative zero, before a sign is added.
    if (digits == "0") return "0";

    std::string out = negative ? "-" : "";
    const int count = int(digits.size());
    if (exponent >= count - 1) {
        // 1200 has digits 12 and exponent 3, so two zeros follow.
        out += digits;
        out.append(std::size_t(exponent - (count - 1)), '0');
    } else if (exponent >= 0) {
        out += digits.substr(0, std::size_t(exponent) + 1);
        out += '.';
        out += digits.substr(std::size_t(exponent) + 1);
    } else {
        out += "0.";
        // 0.05 has digit 5 and exponent -2, so one zero goes between the point and the digit.
        out.append(std::size_t(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

std::expected<void, std::string> PdfWriter::write_header() {
    // The comment line of bytes above 127 marks the file as binary for tools that would otherwise
    // treat it as text.
    return put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

std::expected<void, std::string> PdfWriter::begin_object(std::uint32_t number) {
    if (number == 0) return std::unexpected(std::string("object number 0 is reserved"));
    if (number >= offsets_.size()) offsets_.resize(std::size_t(number) + 1, 0);
    // Offset 0 means not yet written, which works because the header already occupies the start of
    // the file.
    if (offsets_[number] != 0) return std::unexpected(fmt::format("object {} written twice", number));
    if (out_.size() > kMaxXrefOffset) return std::unexpected(std::string("file too large"));
    offsets_[number] = out_.size();
    return put(fmt::format("{} 0 obj\n", number));
}

std::expected<void, std::string> PdfWriter::write_object(std::uint32_t number, std::string_view body) {
    if (auto ok = begin_object(number); !ok) return ok;
    if (auto ok = put(body); !ok) return ok;
    return put("\nendobj\n");
}

std::expected<void, std::string> PdfWriter::write_stream_object(std::uint32_t number,
                                                                std::string_view entries,
                                                                std::span<const std::uint8_t> data) {
    if (auto ok = begin_object(number); !ok) return ok;
    // Length counts the data alone, not the newline put before endstream.
    const std::string dict = entries.empty()
                                 ? fmt::format("<< /Length {} >>\nstream\n", data.size())
                                 : fmt::format("<< {} /Length {} >>\nstream\n", entries, data.size());
    if (auto ok = put(dict); !ok) return ok;
    if (auto ok = out_.write(data.data(), data.size()); !ok) return ok;
    return put("\nendstream\nendobj\n");
}

std::expected<void, std::string> PdfWriter::write_trailer(std::uint32_t root) {
    // Taken before the table is written, since startxref must point at the xref keyword.
    const std::uint64_t xref_offset = out_.size();
    const std::size_t count = offsets_.empty() ? 1 : offsets_.size();
    std::string table = fmt::format("xref\n0 {}\n0000000000 65535 f \n", count);
    table.reserve(table.size() + 20 * count);
    for (std::size_t n = 1; n < count; ++n) {
        if (offsets_[n] == 0) return std::unexpected(fmt::format("object {} missing", n));
        // Each entry must be exactly 20 bytes, trailing space and newline included, because
        // readers find entries by multiplication.
        fmt::format_to(std::back_inserter(table), "{:010} 00000 n \n", offsets_[n]);
    }
    fmt::format_to(std::back_inserter(table), "trailer\n<< /Size {} /Root {} 0 R >>\nstartxref\n{}\n%%EOF\n",
                   count, root, xref_offset);
    return put(table);
}

}  // namespace vantrelo::export_detail
