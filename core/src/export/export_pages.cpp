/*
 * Exports a project as one PDF or as one PNG per page. export_project() passes the default
 * renderer to export_with_renderer(), which checks the request, settles the resolution and sets up
 * a PageSource that hands over one page raster per next() call. The PDF branch turns each raster
 * into a page, its contents and an image inside an AtomicFile that is committed only after the
 * trailer; the PNG branch saves each raster under a name from png_page_path(). Both loops count on
 * rasters arriving in page order. Failures come back as text, running out of memory included.
 */
#include "export/export_pages.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "export/export_targets.h"
#include "export/page_image.h"
#include "export/pdf_writer.h"
#include "export/png_writer.h"
#include "vantrelo/atomic_file.h"
#include "vantrelo/fonts.h"
#include "vantrelo/render.h"
#include "vantrelo/utf8.h"

namespace vantrelo {

namespace fs = std::filesystem;

namespace {

std::string path_text(const fs::path& p) {
    const std::u8string text = p.u8string();
    return std::string(text.begin(), text.end());
}

// Going through u8string makes the path read the bytes as UTF-8 on every platform; a plain
// std::string would be taken in the native narrow encoding, which on Windows need not be UTF-8.
fs::path utf8_path(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

// A single page keeps the chosen path untouched. With more, the one-based page number goes before
// the extension: "out/trip.png" with 3 pages and index 1 gives "out/trip-page-2.png". A missing or
// badly encoded stem or extension falls back to "comic" or "png", each on its own.
fs::path png_page_path(const fs::path& path, std::size_t page_count, std::size_t index) {
    if (page_count <= 1) return path;
    std::string stem = "comic", extension = "png";
    const fs::path name = path.filename();
    if (!name.empty() && name != "." && name != "..") {
        const std::string s = path_text(name.stem());
        if (!s.empty() && is_valid_utf8(s)) stem = s;
        const std::string e = path_text(name.extension());  // with its dot
        // A size of 1 is a lone dot, as in "trip.", and counts as no extension.
        if (e.size() > 1 && is_valid_utf8(e)) extension = e.substr(1);
    }
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    return folder / utf8_path(fmt::format("{}-page-{}.{}", stem, index + 1, extension));
}

namespace export_detail {

// Page sides are already in points, the unit of a MediaBox, so a usable side is taken as it is.
// Otherwise the side is worked back from the raster: 1650 pixels at 150 dpi give 1650 * 72 / 150 =
// 792 points.
float media_box_side(double page_side, std::uint32_t raster_pixels, std::uint32_t dpi) {
    const float side = float(page_side);
    if (std::isfinite(side) && side > 0) return side;
    return float(raster_pixels) * 72.0f / float(dpi);
}

namespace {

// Object numbers are fixed in advance so that objects can refer to ones written later: 1 is the
// catalog, 2 the page tree, and page k takes three from 3 + 3k for its dictionary, contents and
// image. The second page (k = 1) thus has 6, 7 and 8. The page tree is written last, when the list
// of kids is complete.
std::expected<void, std::string> write_pdf(PageSource& source, const std::vector<ComicPage>& pages,
                                           std::uint32_t dpi, AtomicFile& out) {
    PdfWriter pdf(out);
    if (auto ok = pdf.write_header(); !ok) return std::unexpected("Failed to write PDF: " + ok.error());
    if (auto ok = pdf.write_object(1, "<< /Type /Catalog /Pages 2 0 R >>"); !ok)
        return std::unexpected("Failed to write PDF: " + ok.error());

    std::string kids;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        auto raster = source.next();
        // Render and compression errors pass on unchanged; only failures of the PDF writer get the
        // prefix.
        if (!raster) return std::unexpected(raster.error());
        auto image = compress_page_rgb(*raster);
        if (!image) return std::unexpected(image.error());

        const std::uint32_t p = std::uint32_t(3 + 3 * k);
        const std::string w = pdf_real(media_box_side(pages[k].width, raster->width(), dpi));
        const std::string h = pdf_real(media_box_side(pages[k].height, raster->height(), dpi));
        const std::string page_dict = fmt::format(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {} {}] /Contents {} 0 R "
            "/Resources << /XObject << /Im0 {} 0 R >> >> >>",
            w, h, p + 1, p + 2);
        const std::string image_entries = fmt::format(
            "/Type /XObject /Subtype /Image /Width {} /Height {} /ColorSpace /DeviceRGB /BitsPerComponent 8 "
            "/Filter /FlateDecode",
            raster->width(), raster->height());
        // PDF draws an image into a unit square, so the matrix scales it to the full page; q and Q
        // keep that matrix from outlasting the drawing.
        const std::string content = fmt::format("q {} 0 0 {} 0 0 cm /Im0 Do Q", w, h);
        const std::span<const std::uint8_t> content_bytes(
            reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
        auto ok = pdf.write_object(p, page_dict);
        // Each write runs only if the one before succeeded, so ok ends up holding the first error.
        if (ok) ok = pdf.write_stream_object(p + 2, image_entries, *image);
        if (ok) ok = pdf.write_stream_object(p + 1, "", content_bytes);
        if (!ok) return std::unexpected("Failed to write PDF: " + ok.error());
        fmt::format_to(std::back_inserter(kids), "{}{} 0 R", kids.empty() ? "" : " ", p);
    }

    auto ok = pdf.write_object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages.size()));
    if (ok) ok = pdf.write_trailer(1);
    if (!ok) return std::unexpected("Failed to write PDF: " + ok.error());
    return {};
}

}  // namespace

std::expected<ExportSummary, std::string> export_with_renderer(const ComicProject& project,
                                                               const ExportOptions& options,
                                                               PageRendererFactory factory,
                                                               unsigned render_threads) {
    // Comes before any file is created or page rendered, so a refused request leaves the disk as
    // it was.
    if (auto refused = check_export_request(project, options); !refused)
        return std::unexpected(std::move(refused.error()));
    ExportSummary summary;
    // The raised value is used for rendering as well as for the summary: a request for 30 dpi is
    // rendered and reported at 72.
    summary.dpi = std::max<std::uint32_t>(options.dpi, 72);
    summary.page_count = std::uint32_t(
        std::clamp<std::size_t>(project.pages.size(), 1, std::numeric_limits<std::uint32_t>::max()));
    const std::vector<ComicPage>& pages = project.pages;
    try {
        if (options.as_pdf) {
            // Opened before rendering starts, so a path that cannot be written fails without the
            // cost of drawing pages. Every early return below skips commit().
            auto out = AtomicFile::create(options.path);
            if (!out) return std::unexpected("Failed to write PDF: " + out.error());
            PageSource source(pages, summary.dpi, std::move(factory), render_threads);
            if (auto ok = write_pdf(source, pages, summary.dpi, *out); !ok)
                return std::unexpected(ok.error());
            if (auto ok = out->commit(); !ok) return std::unexpected("Failed to write PDF: " + ok.error());
            summary.files.push_back(options.path);
            return summary;
        }
        PageSource source(pages, summary.dpi, std::move(factory), render_threads);
        // Each page is saved before the next raster is asked for. Files of earlier pages stay on
        // disk when a later page fails, as nothing here removes them.
        for (std::size_t k = 0; k < pages.size(); ++k) {
            auto raster = source.next();
            if (!raster) return std::unexpected(raster.error());
            fs::path file = png_page_path(options.path, pages.size(), k);
            if (auto ok = write_png_file(*raster, file); !ok)
                return std::unexpected("Failed to save PNG: " + ok.error());
            summary.files.push_back(std::move(file));
        }
        return summary;
    } catch (const std::bad_alloc&) {
        return std::unexpected(
            std::string(options.as_pdf ? "Failed to write PDF: " : "Failed to save PNG: ") + "out of memory");
    }
}

// Fonts are loaded when the factory is called, not here, and each call loads its own set. The
// render function shares ownership of that set, so the fonts live as long as any copy of the
// function.
PageRendererFactory default_page_renderer() {
    return [] {
        auto fonts = std::make_shared<const RenderFonts>(load_render_fonts());
        return PageRenderFn([fonts](const ComicPage& page, std::uint32_t dpi) {
            return render_page_pixmap(page, dpi, *fonts);
        });
    };
}

}  // namespace export_detail

std::expected<ExportSummary, std::string> export_project(const ComicProject& project,
                                                         const ExportOptions& options) {
    return export_detail::export_with_renderer(project, options, export_detail::default_page_renderer());
}

}  // namespace vantrelo
