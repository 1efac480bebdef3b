/*
 * Builds a ready-made one-page project with four photo panels, lettering, captions and balloons.
 * Small builders start from new_element's defaults, replace the frame and text through placed, and
 * then override the styling of their kind. sample_page lists the results with the panels ahead of
 * the text that lies over them, and sample_project wraps that page with fresh ids and timestamps.
 * Photos come from files embedded in the program, so nothing is read from disk here.
 */
#include "vantrelo/sample.h"

#include <span>
#include <string_view>
#include <vector>

#include "vantrelo/embedded.h"

namespace vantrelo {

namespace {

// photo_panel indexes this list without a range check, so its photo argument must stay between 0
// and 3.
constexpr std::string_view kPhotoNames[] = {
    "photos/rooftop-express-1.webp",
    "photos/rooftop-express-2.webp",
    "photos/rooftop-express-3.webp",
    "photos/rooftop-express-4.webp",
};

// The text is assigned even when empty, so any default text of the kind is cleared. The frame is
// replaced whole, which makes the 0, 0 position given to new_element irrelevant.
ComicElement placed(ElementKind kind, double x, double y, double w, double h, std::string text = {}) {
    ComicElement e = new_element(kind, 0, 0);
    e.frame = CanvasRect{{x, y}, {w, h}};
    e.text = std::move(text);
    return e;
}

ComicElement photo_panel(double x, double y, double w, double h, const char* fill, std::size_t photo) {
    ComicElement e = placed(ElementKind::Panel, x, y, w, h);
    e.fillHex = fill;
    e.strokeWidth = 3;
    // The span only views the embedded data, so the bytes are copied into a vector that is handed
    // to the element.
    const std::span<const std::uint8_t> bytes = embedded_file(kPhotoNames[photo]);
    attach_element_photo(e, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return e;
}

ComicElement lettering(double x, double y, double w, double h, const char* text, double stroke_width,
                       double font_size, double rotation, double warp, const char* gradient_end) {
    ComicElement e = placed(ElementKind::Lettering, x, y, w, h, text);
    e.fillHex = "#FFE064";
    e.strokeHex = "#101216";
    e.strokeWidth = stroke_width;
    e.fontSize = font_size;
    e.rotationDegrees = rotation;
    e.letteringWarp = warp;
    e.letteringDepth = 4;
    // Writes through e.artwork without testing it, so new_element must supply artwork for this
    // kind. The caption and balloon builders depend on the same thing.
    e.artwork->gradientEndHex = gradient_end;
    return e;
}

ComicElement caption(double x, double y, double w, double h, const char* text, const char* fill,
                     double font_size, BalloonShape shape) {
    ComicElement e = placed(ElementKind::Caption, x, y, w, h, text);
    e.fillHex = fill;
    e.strokeHex = "#101216";
    e.fontName = "BebasNeue-Regular";
    e.fontSize = font_size;
    e.artwork->shape = shape;
    e.artwork->textHex = "#FFFFFF";
    e.artwork->shadow = true;
    return e;
}

ComicElement balloon(double x, double y, double w, double h, const char* text, double font_size, double bend,
                     CanvasPoint tip) {
    ComicElement e = placed(ElementKind::Balloon, x, y, w, h, text);
    e.fontSize = font_size;
    e.artwork->shape = BalloonShape::Oval;
    e.artwork->shadow = true;
    ComicBalloonTail tail = new_balloon_tail();
    tail.anchor = 0.38;
    tail.length = 0.28;
    tail.width = 0.24;
    tail.bend = bend;
    tail.isReversed = false;
    tail.style = TailStyle::Curved;
    tail.tip = tip;
    e.balloonTails = std::vector<ComicBalloonTail>{tail};
    return e;
}

}  // namespace

ComicPage sample_page() {
    ComicPage page;
    page.id = Uuid::new_v4();
    page.name = "Rooftop Express";
    page.width = 792;
    page.height = 612;
    page.backgroundHex = "#FFFDF5";
    page.texture = PageTexture::None;
    page.bleed = 0;
    page.safeAreaInset = 18;
    // The panels tile the 792 by 612 page with 28 at the sides and bottom and gaps of 12: 28 + 468
    // + 12 + 256 = 764 across, and 86 + 256 + 12 + 230 = 584 down. Moving one panel edge means
    // moving its neighbour too.
    page.elements = {
        photo_panel(28, 86, 468, 256, "#E9EEF5", 0),
        photo_panel(508, 86, 256, 256, "#DDE7F5", 1),
        photo_panel(28, 354, 468, 230, "#F0E7DC", 2),
        photo_panel(508, 354, 256, 230, "#E5E7EB", 3),
        lettering(36, 14, 420, 62, "ROOFTOP EXPRESS", 3.2, 46, 0, 0.12, "#FF9F1C"),
        caption(508, 22, 256, 46, "ONE LAST DELIVERY.", "#D62828", 21, BalloonShape::Box),
        balloon(48, 102, 160, 66, "MOVE, PIP!", 14, 0.25, {1.12, 1.38}),
        lettering(340, 266, 148, 68, "WHOOSH!", 3, 34, -6, 0.22, "#FF6B57"),
        caption(42, 368, 204, 44, "THE CITY WON'T WAIT.", "#147A64", 19, BalloonShape::Slant),
        balloon(560, 366, 152, 68, "WELCOME\nHOME.", 13, -0.2, {0.42, 1.38}),
    };
    return page;
}

ComicProject sample_project() {
    ComicProject project;
    project.formatVersion = 2;
    project.id = Uuid::new_v4();
    project.title = "Rooftop Express";
    project.createdAt = DateTime::now_utc();
    // Copied rather than read again, so a new project starts with two identical times.
    project.modifiedAt = project.createdAt;
    project.pages = {sample_page()};
    return project;
}

}  // namespace vantrelo
