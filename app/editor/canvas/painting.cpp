/*
 * Draws the page, its elements and the editing aids into a Dear ImGui draw list, in screen points.
 * The caller fills one PageDrawing for the frame and passes it to paint_page and paint_selection;
 * nothing is kept here between calls. What is added later covers what came before, so the order of
 * calls and the order of the page's elements decide what lies on top. An element is shown from its
 * finished artwork texture when the frame has one; without it, panels, images and stickers are
 * drawn directly by paint_image_element.
 */
#include "editor/canvas/painting.h"

#include <algorithm>
#include <cmath>

#include "editor/canvas/geometry.h"
#include "editor/look/labels.h"
#include "editor/textures/stamps.h"
#include "vantrelo/numeric.h"

namespace vantrelo {

namespace {

// Stretches the whole texture over the rectangle. The texture is dereferenced unchecked, so
// callers test for null first. The tint multiplies the pixels, so a white tint with low alpha only
// fades the picture.
void add_image(ImDrawList* draw, const HostTexture* texture, const ScreenRect& r,
               ImU32 tint = IM_COL32_WHITE) {
    draw->AddImage(texture->id(), r.min, r.max, ImVec2(0, 0), ImVec2(1, 1), tint);
}

// Strokes sit on the path's centre in the painter: a stroke drawn inside or
// outside a rectangle moves the path by half its width.
void stroke_rect_outside(ImDrawList* draw, const ScreenRect& r, ImU32 color, float width,
                         float rounding = 0) {
    // With the edge at 10 and a width of 2 the path runs at 9 and the stroke covers 8 to 10. The
    // rounding grows by the same half width to stay concentric, while a sharp corner stays sharp.
    const ScreenRect path = r.grown(width / 2);
    draw->AddRect(path.min, path.max, color, rounding > 0 ? rounding + width / 2 : 0, 0, width);
}

void stroke_rect_inside(ImDrawList* draw, const ScreenRect& r, ImU32 color, float width, float rounding = 0) {
    // With the left edge at 10 and a width of 4 the path runs at 12 and the stroke covers 10 to
    // 14. A rounding smaller than half the width ends at zero instead of going negative.
    const ScreenRect path = r.grown(-width / 2);
    draw->AddRect(path.min, path.max, color, std::max(rounding - width / 2, 0.0f), 0, width);
}

// Draws the visible part of the photo as a textured quad, or as a fan of triangles when the
// corners are rounded, because the texture has to be cut along the curve.
void paint_photo(ImDrawList* draw, const ComicElement& e, const ScreenRect& frame, float radius,
                 const HostTexture* photo) {
    const ImVec2 size(frame.width(), frame.height());
    PhotoWindow part = photo_visible_part(e, size, photo->width(), photo->height());
    // Maps an unrotated screen point to a texture coordinate inside the visible part. For a frame
    // starting at 100 and 200 wide, the point 150 gives 0.25; with a part starting at 0.1 and 0.8
    // wide that becomes 0.3. The floor of 1 prevents a division by zero.
    auto uv_of = [&](ImVec2 p) {
        const float fx = std::clamp((p.x - frame.min.x) / std::max(size.x, 1.0f), 0.0f, 1.0f);
        const float fy = std::clamp((p.y - frame.min.y) / std::max(size.y, 1.0f), 0.0f, 1.0f);
        return ImVec2(part.start.x + fx * part.size.x, part.start.y + fy * part.size.y);
    };
    const float a = float(e.rotationDegrees) * kDegreesToRadians;
    const bool rotated = is_rotated(e);
    const float s = std::sin(a), k = std::cos(a);
    const ImVec2 c = frame.center();
    if (radius <= 0.5f) {
        std::vector<ImVec2> corners = {frame.min, ImVec2(frame.max.x, frame.min.y), frame.max,
                                       ImVec2(frame.min.x, frame.max.y)};
        std::vector<ImVec2> uvs;
        // Texture coordinates are taken before the corners turn, since uv_of measures against the
        // upright frame. Taken afterwards, the picture would stay upright inside a turned frame.
        for (const ImVec2& p : corners) uvs.push_back(uv_of(p));
        if (rotated) corners = rotate_points_about(std::move(corners), c, s, k);
        draw->AddImageQuad(photo->id(), corners[0], corners[1], corners[2], corners[3], uvs[0], uvs[1],
                           uvs[2], uvs[3], IM_COL32_WHITE);
        return;
    }
    // The upright outline supplies the texture coordinates and the turned copy the positions. Both
    // hold the same points in the same order, so one index serves both.
    const std::vector<ImVec2> outline = rounded_rect_outline(frame, radius, 0);
    std::vector<ImVec2> placed = rotated ? rotate_points_about(outline, c, s, k) : outline;
    const int n = int(outline.size());
    draw->PushTextureID(photo->id());
    // The reservation must match exactly what is written below: a centre and n rim vertices, and
    // three indices for each of n triangles. An outline of 24 points takes 25 vertices and 72
    // indices.
    draw->PrimReserve(n * 3, n + 1);
    // Read after PrimReserve, which may start a new vertex offset, and before the first
    // PrimWriteVtx, which advances the counter.
    const ImDrawIdx base = ImDrawIdx(draw->_VtxCurrentIdx);
    draw->PrimWriteVtx(c, uv_of(c), IM_COL32_WHITE);
    for (int i = 0; i < n; ++i)
        draw->PrimWriteVtx(placed[std::size_t(i)], uv_of(outline[std::size_t(i)]), IM_COL32_WHITE);
    for (int i = 0; i < n; ++i) {
        draw->PrimWriteIdx(base);
        draw->PrimWriteIdx(ImDrawIdx(base + 1 + i));
        // The modulo closes the fan: with 24 points the last triangle joins the centre, rim point
        // 24 and rim point 1.
        draw->PrimWriteIdx(ImDrawIdx(base + 1 + (i + 1) % n));
    }
    draw->PopTextureID();
}

void paint_bridges(ImDrawList* draw, const std::vector<BalloonBridge>& bridges, ImVec2 origin, float zoom) {
    for (const BalloonBridge& b : bridges) {
        const ImVec2 p0 = page_to_screen(origin, b.start.x, b.start.y, zoom);
        const ImVec2 p1 = page_to_screen(origin, b.control.x, b.control.y, zoom);
        const ImVec2 p2 = page_to_screen(origin, b.end.x, b.end.y, zoom);
        // The wide curve in the stroke colour goes first and the narrower fill covers its middle,
        // leaving a border on both sides. Thickness 10 with stroke 2 at zoom 1 gives 14 under 10,
        // so 2 points show on each side. The minimums keep a bridge visible at small zooms.
        const float outer = std::max(float(b.thickness + 2 * b.stroke_width) * zoom, 2.0f);
        const float inner = std::max(float(b.thickness) * zoom, 1.0f);
        draw->AddBezierQuadratic(p0, p1, p2, to_imgui_color(parse_hex_color(b.stroke_hex), 255), outer);
        draw->AddBezierQuadratic(p0, p1, p2, to_imgui_color(parse_hex_color(b.fill_hex), 255), inner);
    }
}

void paint_photo_hint(ImDrawList* draw, const ScreenRect& frame, float zoom, bool chinese) {
    const std::string_view hint = tr(chinese, "Drop or Double-Click Photo", "拖入或双击导入照片");
    ImFont* font = ImGui::GetFont();
    // The text shrinks with the zoom but stops at 9 points: zoom 0.5 would give 5.75 and gets 9.
    const float size = std::max(11.5f * zoom, 9.0f);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, hint.data(), hint.data() + hint.size());
    const ImVec2 c = frame.center();
    draw->AddText(font, size, ImVec2(c.x - extent.x / 2, c.y - extent.y / 2), IM_COL32(0x6E, 0x78, 0x87, 255),
                  hint.data(), hint.data() + hint.size());
}

void paint_element(ImDrawList* draw, const PageDrawing& d, const ComicElement& e) {
    // An element's bridges are drawn just before the element itself, so its own artwork covers
    // their ends.
    if (d.bridges) {
        if (auto it = d.bridges->find(e.id); it != d.bridges->end())
            paint_bridges(draw, it->second, d.origin, d.zoom);
    }
    const ScreenRect frame = element_screen_frame(e, d.origin, d.zoom);
    // Artwork textures are stretched over the frame plus this margin on each side, so they have to
    // be rendered with the same margin or the drawing would be shifted and scaled.
    const ScreenRect preview_area = frame.grown(kPreviewMargin * d.zoom);
    const HostTexture* artwork = nullptr;
    if (d.textures) {
        if (auto it = d.textures->artwork.find(e.id); it != d.textures->artwork.end()) artwork = it->second;
    }
    switch (e.kind) {
        case ElementKind::Panel:
        case ElementKind::Image:
        case ElementKind::Sticker: {
            if (artwork) {
                add_image(draw, artwork, preview_area);
            } else {
                // May stay null when the frame has no texture for this photo; the fill and stroke
                // are then drawn alone.
                const HostTexture* photo = nullptr;
                if (d.textures) {
                    if (auto it = d.textures->photos.find(e.id); it != d.textures->photos.end())
                        photo = it->second;
                }
                paint_image_element(draw, e, frame, d.zoom, photo);
            }
            // Tests the document's bytes, not the texture, so a panel that has a photo never shows
            // the hint while its texture is absent.
            if (e.kind == ElementKind::Panel && !e.imageBytes)
                paint_photo_hint(draw, frame, d.zoom, d.chinese);
            break;
        }
        case ElementKind::Balloon:
        case ElementKind::Caption:
        case ElementKind::Lettering:
            if (artwork) {
                // An empty inline_edit equals no id. The element being edited is faded to 80 of
                // 255, about a third, so that its artwork does not compete with the text being
                // typed.
                const bool editing = d.inline_edit == e.id;
                add_image(draw, artwork, preview_area,
                          editing ? IM_COL32(255, 255, 255, 80) : IM_COL32_WHITE);
            }
            break;
    }
}

void paint_handle_square(ImDrawList* draw, ImVec2 p, ImU32 accent) {
    // Handle sizes are in screen points and ignore the zoom: 8 points of white plus 1.5 of accent
    // on each side make 11 across.
    const ScreenRect square{ImVec2(p.x - 4, p.y - 4), ImVec2(p.x + 4, p.y + 4)};
    draw->AddRectFilled(square.min, square.max, IM_COL32_WHITE, 2.0f);
    stroke_rect_outside(draw, square, accent, 1.5f, 2.0f);
}

void paint_round_handle(ImDrawList* draw, ImVec2 p, ImU32 fill) {
    draw->AddCircleFilled(p, 6.5f, fill, 24);
    draw->AddCircle(p, 6.5f, IM_COL32_WHITE, 24, 1.5f);
}

}  // namespace

// The given alpha replaces the colour's own, so a caller that wants c.a to count has to work it
// into the argument.
ImU32 to_imgui_color(RgbaColor c, std::uint8_t alpha) {
    return IM_COL32(c.r, c.g, c.b, alpha);
}

void paint_image_element(ImDrawList* draw, const ComicElement& e, const ScreenRect& frame, float zoom,
                         const HostTexture* photo) {
    const RgbaColor fill = parse_hex_color(e.fillHex);
    const RgbaColor stroke = parse_hex_color(e.strokeHex);
    const float o = clampf(float(e.opacity), 0.0f, 1.0f);
    // The colour's alpha and the element's opacity multiply: alpha 200 at opacity 0.5 gives 100.
    const std::uint8_t fill_alpha = sat_u8(clampf(float(fill.a) * o, 0, 255));
    const std::uint8_t stroke_alpha = sat_u8(clampf(float(stroke.a) * o, 0, 255));
    const float W = frame.width(), H = frame.height();
    // Two radii are kept. r stops at half the shorter side and shapes the photo and the rotated
    // outline; q is a whole number of at most 250 for the upright rectangle calls. A corner radius
    // of 12 at zoom 1.3 gives r 15.6 and q 15. Negative radii become zero in both.
    const float r = std::max(std::min({float(e.cornerRadius) * zoom, W / 2, H / 2}), 0.0f);
    const float q = std::floor(clampf(std::min(float(e.cornerRadius) * zoom, 250.0f), 0.0f, 255.0f));
    const bool rotated = is_rotated(e);
    const float degrees = float(e.rotationDegrees);
    std::vector<ImVec2> outline;
    // Built once, already turned, and shared by the fill and the stroke so that both follow the
    // same edge.
    if (rotated) outline = rounded_rect_outline(frame, r, degrees);
    if (fill.a != 0) {
        if (!rotated) {
            draw->AddRectFilled(frame.min, frame.max, to_imgui_color(fill, fill_alpha), q);
        } else {
            draw->AddConvexPolyFilled(outline.data(), int(outline.size()), to_imgui_color(fill, fill_alpha));
        }
    }
    // Drawn between fill and stroke: the fill shows through transparent pixels and the stroke
    // stays on top. A texture with a zero side is skipped before its size reaches the cropping.
    if (photo && photo->width() != 0 && photo->height() != 0) paint_photo(draw, e, frame, r, photo);
    const float width = float(e.strokeWidth) * zoom;
    if (stroke.a != 0 && width > 0) {
        if (!rotated) {
            stroke_rect_inside(draw, frame, to_imgui_color(stroke, stroke_alpha), width, q);
        } else {
            draw->AddPolyline(outline.data(), int(outline.size()), to_imgui_color(stroke, stroke_alpha),
                              ImDrawFlags_Closed, width);
        }
    }
}

void paint_page(ImDrawList* draw, const PageDrawing& d) {
    // The palette is needed even without a page, because the canvas background is painted first.
    const ThemePalette& pal = *d.palette;
    draw->AddRectFilled(d.canvas.min, d.canvas.max, to_imgui_color(pal.panel_alt, 255));
    if (!d.page) return;
    const ComicPage& page = *d.page;
    const ScreenRect page_rect = page_rect_on_screen(d.origin, page, d.zoom);
    // The shadow is the page rectangle moved by 4 and 6 points; the page drawn next leaves only
    // its right and bottom edges showing.
    draw->AddRectFilled(ImVec2(page_rect.min.x + 4, page_rect.min.y + 6),
                        ImVec2(page_rect.max.x + 4, page_rect.max.y + 6),
                        IM_COL32(0, 0, 0, d.dark_theme ? 110 : 32), 2.0f);
    if (!page_needs_background_texture(page)) {
        draw->AddRectFilled(page_rect.min, page_rect.max,
                            to_imgui_color(parse_hex_color(page.backgroundHex), 255));
    } else if (d.background) {
        add_image(draw, d.background, page_rect);
    }
    // Elements and page aids stay on the page and inside the canvas.
    const ImVec2 clip_min(std::max(page_rect.min.x, d.canvas.min.x),
                          std::max(page_rect.min.y, d.canvas.min.y));
    const ImVec2 clip_max(std::min(page_rect.max.x, d.canvas.max.x),
                          std::min(page_rect.max.y, d.canvas.max.y));
    // A page panned wholly out of the canvas has an empty intersection, and its elements and
    // guides are skipped.
    if (clip_min.x < clip_max.x && clip_min.y < clip_max.y) {
        draw->PushClipRect(clip_min, clip_max, true);
        for (const ComicElement& e : page.elements) paint_element(draw, d, e);
        const ImU32 accent = to_imgui_color(pal.accent, 255);
        if (d.show_guides) {
            // The inset is in page units: the default 18 at zoom 2 lies 36 points inside the page
            // edge.
            const float inset = float(page.safeAreaInset.value_or(18.0)) * d.zoom;
            stroke_rect_inside(draw, page_rect.grown(-inset), to_imgui_color(pal.accent, 85), 1.0f);
        }
        if (d.snap_x) {
            for (const double x : *d.snap_x) {
                const float sx = d.origin.x + float(x) * d.zoom;
                draw->AddLine(ImVec2(sx, page_rect.min.y), ImVec2(sx, page_rect.max.y), accent, 1.0f);
            }
        }
        if (d.snap_y) {
            for (const double y : *d.snap_y) {
                const float sy = d.origin.y + float(y) * d.zoom;
                draw->AddLine(ImVec2(page_rect.min.x, sy), ImVec2(page_rect.max.x, sy), accent, 1.0f);
            }
        }
        draw->PopClipRect();
    }
    // Drawn after the clip is popped, because this stroke lies outside the page rectangle and
    // would be cut away by it.
    stroke_rect_outside(draw, page_rect, to_imgui_color(pal.border, 255), 1.0f);
}

void paint_selection(ImDrawList* draw, const PageDrawing& d) {
    if (!d.selected) return;
    const ComicElement& e = *d.selected;
    const ThemePalette& pal = *d.palette;
    // Clips to the canvas, not the page, so handles of an element that overhangs the page stay
    // visible.
    draw->PushClipRect(d.canvas.min, d.canvas.max, true);
    const ScreenRect frame = element_screen_frame(e, d.origin, d.zoom);
    const ImU32 outline_color = to_imgui_color(e.isLocked ? pal.weak_text : pal.accent, 255);
    if (is_rotated(e)) {
        const std::vector<ImVec2> corners = rotated_frame_corners(frame, float(e.rotationDegrees));
        draw->AddPolyline(corners.data(), 4, outline_color, ImDrawFlags_Closed, 1.8f);
    } else {
        const ScreenRect grown = frame.grown(1.5f);
        draw->AddRect(grown.min, grown.max, outline_color, 0, 0, 1.8f);
    }
    // A locked element gets the weak outline and no handles at all.
    if (!e.isLocked) {
        const ImU32 accent = to_imgui_color(pal.accent, 255);
        for (const ImVec2& p : resize_handle_points(frame)) paint_handle_square(draw, p, accent);
        // A balloon with image bytes, such as an inserted built-in one, has its tail in the
        // drawing, so there is no tip to drag.
        if (e.kind == ElementKind::Balloon && !e.imageBytes) {
            for (const auto& [index, p] : tail_tip_handles(e, d.origin, d.zoom))
                paint_round_handle(draw, p, IM_COL32(0x22, 0xC5, 0x5E, 255));
        }
        if (d.corner_edit && e.kind == ElementKind::Panel) {
            for (const auto& [index, p] : freeform_handle_points(e, d.origin, d.zoom))
                paint_round_handle(draw, p, IM_COL32(0xF9, 0x73, 0x16, 255));
        }
    }
    draw->PopClipRect();
}

void paint_drop_highlight(ImDrawList* draw, const ScreenRect& canvas, const ThemePalette& palette,
                          bool chinese) {
    // The low alpha of 28 leaves the page readable under the highlight.
    draw->AddRectFilled(canvas.min, canvas.max, IM_COL32(0x15, 0x5B, 0xD0, 28));
    const std::string_view text = tr(chinese, "Drop Photo to Place in Panel", "松开鼠标将照片导入分镜面板");
    ImFont* font = ImGui::GetFont();
    const ImVec2 extent = font->CalcTextSizeA(20.0f, FLT_MAX, 0, text.data(), text.data() + text.size());
    const ImVec2 c = canvas.center();
    draw->AddText(font, 20.0f, ImVec2(c.x - extent.x / 2, c.y - extent.y / 2),
                  to_imgui_color(palette.accent, 255), text.data(), text.data() + text.size());
}

}  // namespace vantrelo
