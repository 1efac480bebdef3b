// The layout catalogue: names, groups and the panel rectangles of each template.
#include <array>
#include <span>

#include "vantrelo/templates.h"

namespace vantrelo {
namespace {

// Gutter between panels and the recurring panel sizes, in live-area fractions.
constexpr double kGutter = 0.028;
// Two halves and one gutter fill the span exactly: 2 * 0.486 + 0.028 = 1.
constexpr double kHalf = 0.486;                 // half less one gutter, as written
// Works out at about 0.3147, so that three cells and two gutters add up to 1.
constexpr double kThird = (1 - 2 * 0.028) / 3;  // a third less two gutters
// About 0.1433; six cells and five gutters add up to 1.
constexpr double kSixth = (1 - 5 * 0.028) / 6;  // a sixth less five gutters
// Four cells take 0.916 and three gutters 0.084, which together make 1.
constexpr double kQuarter = 0.229;              // a quarter less three gutters, as written

// Tells template_panel_rects whether to copy a stored list or to compute equal cells, and so which
// Entry fields count.
enum class Layout : std::uint8_t { Fixed, Columns, Rows, Grid };

// One catalogue row. Fields that a layout doesn't use hold fillers, such as height 1 for columns.
// The span doesn't own its rectangles, so they must have static storage like the arrays below.
struct Entry {
    const char* name;
    Layout layout;
    std::uint8_t count;    // panels of a generated layout
    std::uint8_t columns;  // grid only
    double width;          // cell width (columns, grid)
    double height;         // cell height (rows, grid)
    std::span<const UnitRect> fixed;
};

// Shared by several entries, from Full-Page Panel to Album Cover, so an edit here changes all of
// those templates.
constexpr UnitRect kFull[] = {{0, 0, 1, 1}};
// Each rectangle is x, y, width, height as a fraction of the live area. The sidebar starts one
// gutter after the hero, 0.64 + 0.028 = 0.668, and its 0.332 width ends at 1.
constexpr UnitRect kHeroSidebar[] = {{0, 0, 0.64, 1}, {0.668, 0, 0.332, 0.486}, {0.668, 0.514, 0.332, 0.486}};
// Used by both Five-Panel Grid and Five Story Beats. The rows add up as 0.31 + 0.028 + 0.324 +
// 0.028 + 0.31 = 1, so changing one height means shifting every row below it.
constexpr UnitRect kFivePanel[] = {{0, 0, 0.486, 0.31},
                                   {0.514, 0, 0.486, 0.31},
                                   {0, 0.338, 1, 0.324},
                                   {0, 0.69, 0.486, 0.31},
                                   {0.514, 0.69, 0.486, 0.31}};
constexpr UnitRect kOpeningSplash[] = {
    {0, 0, 1, 0.6}, {0, 0.628, 0.486, 0.372}, {0.514, 0.628, 0.486, 0.372}};
constexpr UnitRect kClosingSplash[] = {{0, 0, 0.486, 0.372}, {0.514, 0, 0.486, 0.372}, {0, 0.4, 1, 0.6}};
// The thirds are rounded to three decimals, with the middle one narrower so that the row still
// closes: 0.315 + 0.028 + 0.314 + 0.028 + 0.315 = 1.
constexpr UnitRect kEstablishingShot[] = {
    {0, 0, 1, 0.48}, {0, 0.508, 0.315, 0.492}, {0.343, 0.508, 0.314, 0.492}, {0.685, 0.508, 0.315, 0.492}};
constexpr UnitRect kReveal[] = {
    {0, 0, 0.315, 0.492}, {0.343, 0, 0.314, 0.492}, {0.685, 0, 0.315, 0.492}, {0, 0.52, 1, 0.48}};
// The step of 0.205 leaves gaps of 0.025, slightly less than kGutter, so five strips of 0.18 end
// at exactly 1.
constexpr UnitRect kTimeline[] = {
    {0, 0, 1, 0.18}, {0, 0.205, 1, 0.18}, {0, 0.41, 1, 0.18}, {0, 0.615, 1, 0.18}, {0, 0.82, 1, 0.18}};
constexpr UnitRect kOpeningTriptych[] = {
    {0, 0, 1, 0.58}, {0, 0.608, 0.486, 0.392}, {0.514, 0.608, 0.486, 0.392}};
constexpr UnitRect kClosingTriptych[] = {{0, 0, 0.486, 0.392}, {0.514, 0, 0.486, 0.392}, {0, 0.42, 1, 0.58}};
constexpr UnitRect kDialogueSequence[] = {{0, 0, 0.486, 0.31},      {0.514, 0, 0.486, 0.31},
                                          {0, 0.338, 0.486, 0.31},  {0.514, 0.338, 0.486, 0.31},
                                          {0, 0.676, 0.486, 0.324}, {0.514, 0.676, 0.486, 0.324}};
constexpr UnitRect kClimax[] = {{0, 0, 0.3, 0.31},
                                {0.328, 0, 0.672, 0.31},
                                {0, 0.338, 1, 0.4},
                                {0, 0.766, 0.672, 0.234},
                                {0.7, 0.766, 0.3, 0.234}};
// The first and last panels are inset by 0.08 on both sides. The gaps are wider than kGutter:
// 0.038 between rows and 0.08 between the middle pair.
constexpr UnitRect kFlashback[] = {
    {0.08, 0, 0.84, 0.3}, {0, 0.338, 0.46, 0.324}, {0.54, 0.338, 0.46, 0.324}, {0.08, 0.7, 0.84, 0.3}};
// The two stacked panels on the right must end level with the big one on the left: 0.24 + 0.028 +
// 0.252 = 0.52.
constexpr UnitRect kChapterMosaic[] = {{0, 0, 0.62, 0.52},
                                       {0.648, 0, 0.352, 0.24},
                                       {0.648, 0.268, 0.352, 0.252},
                                       {0, 0.548, 0.3, 0.452},
                                       {0.328, 0.548, 0.672, 0.452}};
// The centre panel overlaps all four corners on purpose of its coordinates: it starts at 0.18,
// while the top left panel reaches 0.28 across and 0.3 down. List order carries through to the
// page's elements, so the centre comes after the top corners and before the bottom ones.
constexpr UnitRect kCenterStage[] = {{0, 0, 0.28, 0.3},
                                     {0.72, 0, 0.28, 0.3},
                                     {0.18, 0.18, 0.64, 0.64},
                                     {0, 0.7, 0.28, 0.3},
                                     {0.72, 0.7, 0.28, 0.3}};
constexpr UnitRect kPortraitFeature[] = {
    {0, 0, 0.67, 1}, {0.698, 0, 0.302, 0.31}, {0.698, 0.338, 0.302, 0.31}, {0.698, 0.676, 0.302, 0.324}};
constexpr UnitRect kLandscapeFeature[] = {
    {0, 0, 1, 0.66}, {0, 0.688, 0.315, 0.312}, {0.343, 0.688, 0.314, 0.312}, {0.685, 0.688, 0.315, 0.312}};
constexpr UnitRect kTravelDiary[] = {
    {0, 0, 0.58, 0.48}, {0.608, 0, 0.392, 0.48}, {0, 0.508, 0.392, 0.492}, {0.42, 0.508, 0.58, 0.492}};
// Positions are deliberately uneven and spaced wider than kGutter, with 0.08 between the top pair.
// build_template_page also tilts these panels, which makes their corners reach beyond these
// rectangles.
constexpr UnitRect kPolaroidFour[] = {
    {0.02, 0, 0.44, 0.46}, {0.54, 0.03, 0.44, 0.46}, {0.04, 0.53, 0.44, 0.44}, {0.52, 0.51, 0.44, 0.46}};
constexpr UnitRect kFamilyAlbum[] = {{0, 0, 0.58, 0.56},
                                     {0.608, 0, 0.392, 0.27},
                                     {0.608, 0.298, 0.392, 0.262},
                                     {0, 0.588, 0.392, 0.412},
                                     {0.42, 0.588, 0.58, 0.412}};
constexpr UnitRect kPanoramaStory[] = {
    {0, 0, 1, 0.48}, {0, 0.508, 0.486, 0.492}, {0.514, 0.508, 0.486, 0.492}};
constexpr UnitRect kPortraitPair[] = {{0, 0, 0.486, 0.78}, {0.514, 0, 0.486, 0.78}, {0, 0.808, 1, 0.192}};
// Rows don't line up here: the top pair starts at 0 and 0.02, the middle pair at 0.35 and 0.34.
// The page builder tilts these panels as well.
constexpr UnitRect kScrapbook[] = {{0.02, 0, 0.4, 0.31},   {0.47, 0.02, 0.51, 0.28},
                                   {0, 0.35, 0.54, 0.28},  {0.59, 0.34, 0.39, 0.32},
                                   {0.03, 0.7, 0.43, 0.3}, {0.51, 0.71, 0.47, 0.27}};
// The tall panel is last here but first in kRightActionRail. Since fills and patterns go by
// position, it takes the fourth group colour here and the first one there.
constexpr UnitRect kLeftActionRail[] = {
    {0, 0, 0.3, 0.31}, {0, 0.338, 0.3, 0.31}, {0, 0.676, 0.3, 0.324}, {0.328, 0, 0.672, 1}};
constexpr UnitRect kRightActionRail[] = {
    {0, 0, 0.672, 1}, {0.7, 0, 0.3, 0.31}, {0.7, 0.338, 0.3, 0.31}, {0.7, 0.676, 0.3, 0.324}};
constexpr UnitRect kActionSplash[] = {
    {0, 0, 1, 0.72}, {0, 0.748, 0.315, 0.252}, {0.343, 0.748, 0.314, 0.252}, {0.685, 0.748, 0.315, 0.252}};
// The column break moves between rows, after 0.57 at the top and after 0.402 below, while both
// rows still add up to 1 with one gutter.
constexpr UnitRect kMangaFour[] = {
    {0, 0, 0.57, 0.46}, {0.598, 0, 0.402, 0.46}, {0, 0.488, 0.402, 0.512}, {0.43, 0.488, 0.57, 0.512}};
// With seven panels the four group colours wrap round, so the fifth panel repeats the first one's
// fill.
constexpr UnitRect kAsymmetricSeven[] = {{0, 0, 0.62, 0.34},          {0.648, 0, 0.352, 0.34},
                                         {0, 0.368, 0.3, 0.28},       {0.328, 0.368, 0.344, 0.28},
                                         {0.7, 0.368, 0.3, 0.28},     {0, 0.676, 0.48, 0.324},
                                         {0.508, 0.676, 0.492, 0.324}};
// The panels of a row overlap between 0.4 and 0.6, as both are 0.6 wide. Both rows do the same,
// with 0.06 between them.
constexpr UnitRect kDiagonalDuel[] = {
    {0, 0, 0.6, 0.47}, {0.4, 0, 0.6, 0.47}, {0, 0.53, 0.6, 0.47}, {0.4, 0.53, 0.6, 0.47}};
// As in kCenterStage, the middle panel overlaps the corners, here by 0.1 each way (0.2 to 0.3),
// and sits third in the list.
constexpr UnitRect kImpactCenter[] = {
    {0, 0, 0.3, 0.3}, {0.7, 0, 0.3, 0.3}, {0.2, 0.2, 0.6, 0.6}, {0, 0.7, 0.3, 0.3}, {0.7, 0.7, 0.3, 0.3}};
// The last row mirrors the one above: narrow then wide (0.315, 0.657), then wide then narrow.
constexpr UnitRect kSpeedlineFive[] = {{0, 0, 1, 0.4},
                                       {0, 0.428, 0.315, 0.272},
                                       {0.343, 0.428, 0.657, 0.272},
                                       {0, 0.728, 0.657, 0.272},
                                       {0.685, 0.728, 0.315, 0.272}};
constexpr UnitRect kMangaSix[] = {{0, 0, 0.57, 0.3},        {0.598, 0, 0.402, 0.3},
                                  {0, 0.328, 0.402, 0.344}, {0.43, 0.328, 0.57, 0.344},
                                  {0, 0.7, 0.57, 0.3},      {0.598, 0.7, 0.402, 0.3}};
// The last row has three unequal cells: 0.48 + 0.236 + 0.228 plus two gutters of 0.028 make 1.
constexpr UnitRect kChaseSequence[] = {{0, 0, 0.65, 0.26},          {0.678, 0, 0.322, 0.26},
                                       {0, 0.288, 0.322, 0.32},     {0.35, 0.288, 0.65, 0.32},
                                       {0, 0.636, 0.48, 0.364},     {0.508, 0.636, 0.236, 0.364},
                                       {0.772, 0.636, 0.228, 0.364}};
// The large panel is centred, with 0.12 left free on either side of its 0.76 width.
constexpr UnitRect kVillainReveal[] = {
    {0, 0, 0.3, 0.26}, {0.328, 0, 0.344, 0.26}, {0.7, 0, 0.3, 0.26}, {0.12, 0.288, 0.76, 0.712}};
constexpr UnitRect kInterview[] = {{0, 0, 1, 0.38},
                                   {0, 0.408, 0.486, 0.284},
                                   {0.514, 0.408, 0.486, 0.284},
                                   {0, 0.72, 0.486, 0.28},
                                   {0.514, 0.72, 0.486, 0.28}};
// The tall left column and the two stacked panels on the right must both end at 0.728 (0.268 +
// 0.46, and 0.516 + 0.212) for the footer to start one gutter lower at 0.756.
constexpr UnitRect kNewsletter[] = {{0, 0, 1, 0.24},
                                    {0, 0.268, 0.486, 0.46},
                                    {0.514, 0.268, 0.486, 0.22},
                                    {0.514, 0.516, 0.486, 0.212},
                                    {0, 0.756, 1, 0.244}};
constexpr UnitRect kScienceReport[] = {{0, 0, 1, 0.2},
                                       {0, 0.228, 0.315, 0.36},
                                       {0.343, 0.228, 0.314, 0.36},
                                       {0.685, 0.228, 0.315, 0.36},
                                       {0, 0.616, 0.486, 0.384},
                                       {0.514, 0.616, 0.486, 0.384}};
constexpr UnitRect kSkillsSheet[] = {
    {0, 0, 1, 0.18},          {0, 0.208, 0.486, 0.37},      {0.514, 0.208, 0.486, 0.37},
    {0, 0.606, 0.315, 0.394}, {0.343, 0.606, 0.314, 0.394}, {0.685, 0.606, 0.315, 0.394}};
// The right-hand pair fills the same height as the left panel: 0.252 + 0.028 + 0.252 = 0.532.
constexpr UnitRect kRecipeCard[] = {
    {0, 0, 1, 0.44}, {0, 0.468, 0.36, 0.532}, {0.388, 0.468, 0.612, 0.252}, {0.388, 0.748, 0.612, 0.252}};
constexpr UnitRect kEventFlyer[] = {{0, 0, 1, 0.68}, {0, 0.708, 0.486, 0.292}, {0.514, 0.708, 0.486, 0.292}};
constexpr UnitRect kSocialCarousel[] = {{0, 0, 1, 0.32},
                                        {0, 0.348, 0.315, 0.304},
                                        {0.343, 0.348, 0.314, 0.304},
                                        {0.685, 0.348, 0.315, 0.304},
                                        {0, 0.68, 1, 0.32}};

// Count and cell sizes stay 0 because the Fixed case reads just the span. An empty list is valid
// and gives a page without panels.
constexpr Entry fixed(const char* name, std::span<const UnitRect> rects) {
    return {name, Layout::Fixed, 0, 0, 0, 0, rects};
}
constexpr Entry columns(const char* name, std::uint8_t n, double w) {
    return {name, Layout::Columns, n, 0, w, 1, {}};
}
constexpr Entry rows(const char* name, std::uint8_t n, double h) {
    return {name, Layout::Rows, n, 0, 1, h, {}};
}
// Takes the columns first and then the total number of panels, the reverse of the order in Entry.
// Both are the same integer type, so swapping them would compile; 2, 6 means two columns and three
// rows.
constexpr Entry grid(const char* name, std::uint8_t c, std::uint8_t n, double w, double h) {
    return {name, Layout::Grid, n, c, w, h, {}};
}

// An entry's position is its template id. template_category divides ids into blocks of 13, and the
// page builder tests literal ids such as 33 and 41, so inserting or reordering entries changes
// groups, page sizes and styling. Too few entries would still compile, leaving null names at the
// end for template_name to read.
constexpr std::array<Entry, kLayoutTemplateCount> kCatalogue = {{
    // Essentials
    fixed("Blank Page", {}),
    columns("Two Columns", 2, kHalf),
    rows("Three-Panel Story", 3, kThird),
    grid("Four-Panel Grid", 2, 4, kHalf, kHalf),
    fixed("Hero + Sidebar", kHeroSidebar),
    grid("Six-Panel Grid", 2, 6, kHalf, kThird),
    grid("Nine-Panel Grid", 3, 9, kThird, kThird),
    fixed("Full-Page Panel", kFull),
    rows("Two Rows", 2, kHalf),
    columns("Three Columns", 3, kThird),
    fixed("Five-Panel Grid", kFivePanel),
    grid("Eight-Panel Grid", 2, 8, kHalf, kQuarter),
    grid("Twelve-Panel Grid", 3, 12, kThird, kQuarter),
    // Story
    fixed("Opening Splash", kOpeningSplash),
    fixed("Closing Splash", kClosingSplash),
    fixed("Establishing Shot", kEstablishingShot),
    fixed("Reveal", kReveal),
    fixed("Five Story Beats", kFivePanel),
    fixed("Timeline", kTimeline),
    fixed("Chapter Opener", kFull),
    fixed("Opening Triptych", kOpeningTriptych),
    fixed("Closing Triptych", kClosingTriptych),
    fixed("Dialogue Sequence", kDialogueSequence),
    fixed("Climax", kClimax),
    fixed("Flashback", kFlashback),
    fixed("Chapter Mosaic", kChapterMosaic),
    // Photos
    fixed("Center Stage", kCenterStage),
    columns("Photo Triptych", 3, kThird),
    fixed("Portrait Feature", kPortraitFeature),
    fixed("Landscape Feature", kLandscapeFeature),
    fixed("Travel Diary", kTravelDiary),
    grid("Journal Four", 2, 4, kHalf, kHalf),
    columns("Before & After", 2, kHalf),
    fixed("Polaroid Four", kPolaroidFour),
    grid("Contact Sheet", 3, 6, kThird, kHalf),
    fixed("Family Album", kFamilyAlbum),
    fixed("Panorama Story", kPanoramaStory),
    fixed("Portrait Pair", kPortraitPair),
    fixed("Scrapbook", kScrapbook),
    // Action
    fixed("Left Action Rail", kLeftActionRail),
    fixed("Right Action Rail", kRightActionRail),
    fixed("Action Splash", kActionSplash),
    fixed("Manga Four", kMangaFour),
    rows("Webtoon Six", 6, kSixth),
    fixed("Asymmetric Seven", kAsymmetricSeven),
    rows("Cinematic Strips", 4, kQuarter),
    fixed("Diagonal Duel", kDiagonalDuel),
    fixed("Impact Center", kImpactCenter),
    fixed("Speedline Five", kSpeedlineFive),
    fixed("Manga Six", kMangaSix),
    fixed("Chase Sequence", kChaseSequence),
    fixed("Villain Reveal", kVillainReveal),
    // Editorial
    grid("Tutorial Steps", 2, 6, kHalf, kThird),
    fixed("Interview", kInterview),
    fixed("Portrait Poster", kFull),
    fixed("Movie Poster", kFull),
    fixed("Album Cover", kFull),
    grid("Square Story", 2, 4, kHalf, kHalf),
    rows("Storyboard", 3, kThird),
    fixed("Newsletter", kNewsletter),
    fixed("Science Report", kScienceReport),
    fixed("Skills Sheet", kSkillsSheet),
    fixed("Recipe Card", kRecipeCard),
    fixed("Event Flyer", kEventFlyer),
    fixed("Social Carousel", kSocialCarousel),
}};

// Indexed by category, in the same order as kGroupColours here and the Group enum and kGroupText
// in the page builder.
constexpr std::array<const char*, kTemplateCategoryCount> kCategoryNames = {"Essentials", "Story", "Photos",
                                                                            "Action", "Editorial"};

// The four panel fills are handed out in rotation by template_panel_fill_hex.
struct GroupColours {
    const char* background;
    std::array<const char*, 4> panels;
};
constexpr std::array<GroupColours, kTemplateCategoryCount> kGroupColours = {{
    {"#FFFDF9", {"#E9EEF5", "#DDE7F5", "#F0E7DC", "#D8F1E5"}},
    {"#FFF9EC", {"#F7D995", "#FBE9BD", "#DCE7F5", "#F3CAD2"}},
    {"#F5FAFF", {"#C9E5F5", "#F7D8C9", "#D4E9E0", "#DED2F3"}},
    {"#FFF9F3", {"#FFE064", "#FFADA1", "#9DDEED", "#C4D5FF"}},
    {"#F6FBFF", {"#CBE5F4", "#F5DEA0", "#D7E4EE", "#EFE0BD"}},
}};

// A category out of range falls back to the first group's colours, so the callers always have a
// row to read. template_category_name differs and returns an empty name.
const GroupColours& colours_of(TemplateCategory category) {
    return kGroupColours[category < kTemplateCategoryCount ? category : 0];
}

}  // namespace

// The view points at a string literal and stays valid for the whole run. An unknown id gives an
// empty view.
std::string_view template_name(LayoutTemplate id) {
    return is_layout_template(id) ? std::string_view(kCatalogue[id].name) : std::string_view();
}

// Relies on 13 templates per group in catalogue order: ids 0 to 12 give 0, id 13 gives 1 and id 64
// gives 4. The id isn't checked here, so callers should test it first.
TemplateCategory template_category(LayoutTemplate id) {
    return TemplateCategory(id / 13);
}

std::string_view template_category_name(TemplateCategory category) {
    return category < kTemplateCategoryCount ? std::string_view(kCategoryNames[category])
                                             : std::string_view();
}

// Returns an empty list both for an unknown id and for the blank page, so the result alone doesn't
// tell them apart. The rectangles are in list order, which later decides colour and pattern.
std::vector<UnitRect> template_panel_rects(LayoutTemplate id) {
    if (!is_layout_template(id)) return {};
    const Entry& entry = kCatalogue[id];
    std::vector<UnitRect> rects;
    switch (entry.layout) {
        case Layout::Fixed:
            rects.assign(entry.fixed.begin(), entry.fixed.end());
            break;
        case Layout::Columns:
            // Steps by one cell plus one gutter. Three columns start at 0, about 0.3427 and about
            // 0.6853, and the last one ends at 1 because kThird already allows for the gutters.
            for (unsigned i = 0; i < entry.count; ++i)
                rects.push_back({(entry.width + kGutter) * i, 0, entry.width, 1});
            break;
        case Layout::Rows:
            // The same stepping downwards. Six rows advance by about 0.1713, so the last starts
            // near 0.8567 and ends at 1.
            for (unsigned i = 0; i < entry.count; ++i)
                rects.push_back({0, (entry.height + kGutter) * i, 1, entry.height});
            break;
        case Layout::Grid:
            // Fills row by row from the left: with 2 columns, panel 5 lands in column 1 of row 2,
            // at x 0.514. The column count must not be 0, since it is the divisor.
            for (unsigned k = 0; k < entry.count; ++k)
                rects.push_back({(entry.width + kGutter) * (k % entry.columns),
                                 (entry.height + kGutter) * (k / entry.columns), entry.width, entry.height});
            break;
    }
    return rects;
}

std::string_view template_background_hex(TemplateCategory category) {
    return colours_of(category).background;
}

std::string_view template_panel_fill_hex(TemplateCategory category, std::size_t panel_index) {
    // The 4 must match the length of the panels array. Panel 6, for example, takes colour 2.
    return colours_of(category).panels[panel_index % 4];
}

}  // namespace vantrelo
