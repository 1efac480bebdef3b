// Turns a layout template into a page: size, colours, panels, title and caption.
#include <algorithm>
#include <array>

#include "vantrelo/templates.h"

namespace vantrelo {
namespace {

// Values run from 0 to 4 in the catalogue's category order, because build_template_page casts a
// category straight to Group and uses it as an index into kGroupText.
enum Group : TemplateCategory { kEssentials, kStory, kPhotos, kAction, kEditorial };

struct GroupText {
    const char* title_fill;
    const char* caption_fill;
    const char* caption_text;
};
constexpr std::array<GroupText, kTemplateCategoryCount> kGroupText = {{
    {"#1F2328", "#1F2328", "ADD YOUR STORY"},
    {"#1F2328", "#155BD0", "A NEW STORY!"},
    {"#155BD0", "#155BD0", "YOUR MOMENTS"},
    {"#FF6B57", "#155BD0", "LET'S GO!"},
    {"#1F2328", "#6A4C93", "ADD YOUR STORY"},
}};

// Kept free on all four sides; kTitleBand is taken off the top in addition, so panels start at y =
// 98.
constexpr double kMargin = 28;
constexpr double kTitleBand = 70;

// The cases are catalogue positions, so they must be renumbered whenever entries move.
CanvasSize page_size(LayoutTemplate id) {
    switch (id) {
        case 56:  // Album Cover
        case 57:  // Square Story
        case 64:  // Social Carousel
            return {720, 720};
        case 58:  // Storyboard
            return {840, 594};
        default:
            return {612, 792};
    }
}

// Every element starts from its kind's defaults and is then placed by its frame.
ComicElement placed(ElementKind kind, CanvasPoint origin, CanvasSize size) {
    ComicElement e = new_element(kind, 0, 0);
    e.frame = CanvasRect{origin, size};
    return e;
}

// Changes ASCII letters alone, whatever the locale. Bytes of multi-byte UTF-8 characters lie
// outside a to z and pass through intact.
std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// i counts from 0, so the second panel is the first odd one. The rules add up: ids 42, 46 and 50
// belong to the action group and get slanted edges on top of their fill pattern.
void style_panel(ComicElement& panel, LayoutTemplate id, Group group, std::size_t i) {
    const bool odd = i % 2 == 1;
    if (group == kStory && i % 3 == 0) panel.fillPattern = FillPattern::Paper;
    if (group == kAction) panel.fillPattern = odd ? FillPattern::Halftone : FillPattern::Speedlines;
    if (id == 42 || id == 46 || id == 50) {
        // Slanted edges: odd panels lose a sliver at the top left, even ones at the bottom right.
        panel.freeformPoints = odd ? std::vector<CanvasPoint>{{0.08, 0}, {1, 0}, {1, 1}, {0, 1}}
                                   : std::vector<CanvasPoint>{{0, 0}, {1, 0}, {0.92, 1}, {0, 1}};
    }
    // Polaroid Four and Scrapbook.
    if (id == 33 || id == 38) {
        // A white photo border with a drop shadow, tilted either way.
        panel.strokeHex = "#FFFFFF";
        panel.strokeWidth = 7;
        panel.rotationDegrees = odd ? 2.5 : -2.5;
        // The artwork is built complete and replaces whatever the panel had, so it works whether
        // or not new_element supplied one.
        ComicArtwork art;
        art.shape = BalloonShape::Box;
        art.textHex = "#10131D";
        art.gradientEndHex = std::nullopt;
        art.shadow = true;
        art.nextBalloonId = std::nullopt;
        art.bridgeBend = 0;
        panel.artwork = art;
    }
}

// The 226 leaves room for the caption. On a 612 wide page the title spans 28 to 414 and the
// caption starts at 434; the minimum of 180 applies to pages narrower than 406.
ComicElement title_element(LayoutTemplate id, Group group, double page_width) {
    ComicElement title =
        placed(ElementKind::Lettering, {kMargin, 14}, {std::max(page_width - 226, 180.0), 56});
    title.text = ascii_upper(template_name(id));
    title.fillHex = kGroupText[group].title_fill;
    title.fontSize = 30;
    title.rotationDegrees = 0;
    const bool action = group == kAction;
    title.strokeWidth = action ? 2.5 : 1.5;
    title.letteringWarp = action ? 0.22 : 0;
    title.letteringDepth = action ? 5 : 2;
    if (group == kPhotos)
        title.artwork->gradientEndHex = "#0347AA";
    else if (group == kAction)
        title.artwork->gradientEndHex = "#FFE064";
    else
        title.artwork->gradientEndHex = std::nullopt;
    return title;
}

ComicElement caption_element(Group group, double page_width) {
    // Ends on the right margin: 178 in from the edge less the width of 150 leaves 28.
    ComicElement caption = placed(ElementKind::Caption, {page_width - 178, 22}, {150, 38});
    caption.text = kGroupText[group].caption_text;
    caption.fillHex = kGroupText[group].caption_fill;
    caption.fontSize = 14;
    caption.artwork->shape = group == kAction ? BalloonShape::Slant : BalloonShape::Box;
    return caption;
}

void add_action_splash_extras(ComicPage& page) {
    ComicElement kapow = placed(ElementKind::Lettering, {page.width - 268, 288}, {230, 110});
    kapow.text = "KAPOW!";
    kapow.fillHex = "#FFD60A";
    kapow.fontSize = 48;
    kapow.rotationDegrees = -7;
    kapow.letteringWarp = 0.35;
    kapow.letteringDepth = 6;
    page.elements.push_back(std::move(kapow));

    ComicElement balloon = placed(ElementKind::Balloon, {52, 126}, {180, 100});
    balloon.text = "LOOK OUT!";
    balloon.artwork->shape = BalloonShape::Burst;
    balloon.artwork->gradientEndHex = "#FFE064";
    ComicBalloonTail tail;
    tail.id = Uuid::new_v4();
    tail.tip = CanvasPoint{0.75, 1.38};
    tail.anchor = 0.38;
    tail.length = 0.28;
    tail.width = 0.24;
    tail.bend = 0;
    tail.isReversed = false;
    tail.style = TailStyle::Lightning;
    balloon.balloonTails = std::vector<ComicBalloonTail>{tail};
    page.elements.push_back(std::move(balloon));
}

}  // namespace

// The page size must be set before the panels are placed, as the live area derives from it. The
// title and caption follow the panels in the element list.
ComicPage build_template_page(LayoutTemplate id, std::uint32_t page_number) {
    ComicPage page = new_page(page_number);
    // An unknown id gets the same plain page as template 0, with new_page's own size and no title
    // or caption.
    if (!is_layout_template(id) || id == 0) return page;  // the blank page

    const Group group = Group(template_category(id));
    const CanvasSize size = page_size(id);
    page.width = size.width;
    page.height = size.height;
    page.backgroundHex = template_background_hex(group);

    // A 612 by 792 page leaves 556 by 666. The second of two columns then starts at 28 + 0.514 *
    // 556 = 313.784 and ends at 584, right on the margin.
    const double live_width = page.width - 2 * kMargin;
    const double live_height = page.height - 2 * kMargin - kTitleBand;
    const std::vector<UnitRect> rects = template_panel_rects(id);
    // Four more for the title, the caption and the two action splash extras.
    page.elements.reserve(rects.size() + 4);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const UnitRect& r = rects[i];
        ComicElement panel =
            placed(ElementKind::Panel, {kMargin + r.x * live_width, kMargin + kTitleBand + r.y * live_height},
                   {r.width * live_width, r.height * live_height});
        panel.fillHex = template_panel_fill_hex(group, i);
        style_panel(panel, id, group, i);
        page.elements.push_back(std::move(panel));
    }

    page.texture = group == kStory       ? PageTexture::Newsprint
                   : group == kEditorial ? PageTexture::Halftone
                                         : PageTexture::None;

    page.elements.push_back(title_element(id, group, page.width));
    page.elements.push_back(caption_element(group, page.width));
    if (id == 41) add_action_splash_extras(page);  // Action Splash
    return page;
}

}  // namespace vantrelo
