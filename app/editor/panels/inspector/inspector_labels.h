// The inspector's labels, named so that each control picks its own pair:
// several English words have two Chinese texts ("End:" for the page and for
// an element), so a label is never found by its English text.
#pragma once

#include <span>

#include "editor/look/labels.h"

namespace vantrelo::inspector_labels {

// Panel and element inspector
inline constexpr LabelPair kInspector{"Inspector", "属性检查器"};
// The lock toggle measures this text in the current language, so its left edge shifts on a
// language switch while its right edge stays put.
inline constexpr LabelPair kLock{"Lock", "锁定"};
// Where a label goes through label_id, its English text is also the widget's id. The Chinese can
// be reworded freely; rewording the English makes a new widget to the toolkit, which loses its
// open or active state.
inline constexpr LabelPair kQuickStyles{"Quick Styles", "漫画风格预设"};
inline constexpr LabelPair kGeometry{"Geometry", "几何与变换"};
inline constexpr LabelPair kX{"X:", "X:"};
inline constexpr LabelPair kY{"Y:", "Y:"};
inline constexpr LabelPair kWidth{"Width:", "宽度:"};
inline constexpr LabelPair kHeight{"Height:", "高度:"};
inline constexpr LabelPair kRotate{"Rotate:", "旋转:"};
inline constexpr LabelPair kRadius{"Radius:", "圆角:"};
// Has the same English and Chinese text as kStroke, so label_id gives both the id "###Stroke:".
// Controls using the two need different id scopes or an id of their own.
inline constexpr LabelPair kStrokeWidth{"Stroke:", "描边:"};
inline constexpr LabelPair kOpacity{"Opacity", "透明度"};
inline constexpr LabelPair kLine{"Line", "线型"};
inline constexpr LabelPair kDropShadow{"Drop Shadow", "立体投影"};
inline constexpr LabelPair kColors{"Colors & Gradient", "色彩与渐变"};
inline constexpr LabelPair kFill{"Fill:", "主色:"};
inline constexpr LabelPair kGradientFill{"Gradient Fill", "开启双色渐变"};
// The Chinese means "tail colour", the last colour of the element's gradient. kPageEnd has the
// same English but says "gradient colour", so the two cannot be merged.
inline constexpr LabelPair kElementEnd{"End:", "尾色:"};
inline constexpr LabelPair kStroke{"Stroke:", "描边:"};
inline constexpr LabelPair kForward{"Forward", "上移一层"};
inline constexpr LabelPair kBackward{"Backward", "下移一层"};
inline constexpr LabelPair kDuplicate{"Duplicate", "复制副本"};
inline constexpr LabelPair kDelete{"Delete", "删除"};

// Balloon section
inline constexpr LabelPair kBalloonHeading{"Balloon Shape & Tails", "气泡形状与尾标"};
// The Chinese says "number of tails", which is more exact than the English.
inline constexpr LabelPair kTails{"Tails", "尾标数"};
// As an id label this becomes "+ 添加尾标###+ Add Tail"; the plus sign is part of both the shown text
// and the id.
inline constexpr LabelPair kAddTail{"+ Add Tail", "+ 添加尾标"};
inline constexpr LabelPair kRemoveTail{"Remove", "删尾标"};
inline constexpr LabelPair kTailBend{"Tail Bend", "尾标弯度"};
inline constexpr LabelPair kTailWidth{"Tail Width", "尾标宽度"};
// This tip and kTipTail both mention the green dot on the canvas. If that handle changes colour,
// four strings need the new colour name.
inline constexpr LabelPair kTailTip{"Tip: Drag the green dot on canvas to point anywhere!",
                                    "提示：可在画布直接拖动绿色圆点任意指路！"};
inline constexpr LabelPair kLinkNext{"Link Next", "串联气泡"};
// Translated, unlike the "None" that display_name returns for a fill pattern, which stays English
// in both languages.
inline constexpr LabelPair kNoChain{"None", "无串联"};

// Caption and text sections
inline constexpr LabelPair kCaptionHeading{"Caption Shape", "旁白框形状"};
inline constexpr LabelPair kTextHeading{"Text & Typography", "文本与字效"};
inline constexpr LabelPair kFontSize{"Size", "字号"};
inline constexpr LabelPair kFontComic{"Comic", "漫画体"};
inline constexpr LabelPair kFontAction{"Action", "拟声体"};
inline constexpr LabelPair kFontPoster{"Poster", "海报体"};
inline constexpr LabelPair kArchWarp{"Arch Warp", "拱形弯曲"};
inline constexpr LabelPair kDepth{"3D Depth", "立体厚度"};
// Shown as "Slant", the same English word as one of the balloon shape names. This one is about the
// letters: the Chinese says "glyph shear".
inline constexpr LabelPair kShear{"Slant", "字形斜切"};
inline constexpr LabelPair kCharTilt{"Char Tilt", "单字偏转"};
// The Chinese says "text colour". It has nothing to do with the stroke style named "Ink".
inline constexpr LabelPair kInk{"Ink:", "字色:"};

// Panel section
inline constexpr LabelPair kPanelHeading{"Panel Geometry & Pattern", "分镜框形状与底纹"};
inline constexpr LabelPair kRect{"Rect", "标准矩形"};
// The English is shortened to "R" and "L", while the Chinese spells out right and left, so a
// button's width should be measured from the text actually shown.
inline constexpr LabelPair kSkewRight{"Skew R", "右斜切"};
inline constexpr LabelPair kSkewLeft{"Skew L", "左斜切"};
inline constexpr LabelPair kWedge{"Wedge", "梯形冲击"};
inline constexpr LabelPair kEditCorners{"Edit Corners on Canvas", "在画布拖动面板四角"};
// Only this label is translated. The pattern names come from display_name and stay English.
inline constexpr LabelPair kPattern{"Pattern", "面板纹理"};

// Photo section
inline constexpr LabelPair kPhotoHeading{"Photo, Cutout & Filters", "照片、抠图与滤镜"};
// The dots are three full stops, not the single ellipsis character, so they need no extra glyph in
// the font atlas.
inline constexpr LabelPair kImportPhoto{"Import Photo...", "导入照片..."};
inline constexpr LabelPair kReplacePhoto{"Replace Photo...", "替换照片..."};
inline constexpr LabelPair kClearPhoto{"Clear", "移除"};
// The colon keeps this apart from kModeFit: as ids, "###Fit:" and "###Fit" differ. The same holds
// for kFill and kModeFill.
inline constexpr LabelPair kFitLabel{"Fit:", "填充:"};
// The Chinese tells the two modes apart more clearly: this one covers the frame and crops,
// kModeFit shows the whole photo.
inline constexpr LabelPair kModeFill{"Fill", "铺满裁切"};
inline constexpr LabelPair kModeFit{"Fit", "完整适应"};
// The degree sign lies outside ASCII, so even the English text needs a glyph beyond the basic
// letters.
inline constexpr LabelPair kRotate90{"Rot 90°", "旋转90°"};
inline constexpr LabelPair kFlipH{"Flip H", "水平镜像"};
inline constexpr LabelPair kFlipV{"Flip V", "垂直镜像"};
inline constexpr LabelPair kZoom{"Zoom", "框内缩放"};
inline constexpr LabelPair kPan{"Pan X/Y:", "构图偏移:"};
inline constexpr LabelPair kInstantAlpha{"Instant Alpha (Cutout BG)", "一键透明抠背景"};
inline constexpr LabelPair kTolerance{"Tolerance", "抠图容差"};
inline constexpr LabelPair kExposure{"Exposure", "曝光"};
inline constexpr LabelPair kContrast{"Contrast", "对比度"};
inline constexpr LabelPair kSaturation{"Saturation", "饱和度"};
inline constexpr LabelPair kWarmth{"Warmth", "色温"};
inline constexpr LabelPair kFilter{"Filter", "滤镜"};
inline constexpr LabelPair kStrength{"Strength", "强度"};

// Page settings
inline constexpr LabelPair kPageSettings{"Page Settings", "当前页面设置"};
inline constexpr LabelPair kPageName{"Name:", "页面名:"};
inline constexpr LabelPair kPaperPresets{"Paper Size Presets", "纸张尺寸预设"};
inline constexpr LabelPair kPaper{"Paper:", "主底色:"};
inline constexpr LabelPair kPageGradient{"Page Gradient", "开启页面渐变背景"};
// Belongs to the page's background gradient. Its English equals kElementEnd's, so a lookup by
// English text could return the wrong Chinese.
inline constexpr LabelPair kPageEnd{"End:", "渐变色:"};
inline constexpr LabelPair kTexture{"Texture", "页面质感"};
inline constexpr LabelPair kSafeMargin{"Safe Margin", "安全边距"};
// The count is plain text in both languages and does not follow the library. When it changes, edit
// both strings; the id made by label_id changes with the English.
inline constexpr LabelPair kOpenAssets{"Open Asset Library (55+ SVGs)...", "打开内置矢量素材库 (55+)..."};
// The 65 is likewise typed into both strings and has to be kept in step with the templates by
// hand.
inline constexpr LabelPair kOpenTemplates{"Choose Layout Template (65)...", "浏览 65 款分镜模板..."};
inline constexpr LabelPair kTipsHeading{"Shortcuts & Tips", "操作提示与快捷键"};
// The bullet is an ordinary character of the text, outside ASCII and Latin-1, so the font atlas
// must hold it for English as well.
inline constexpr LabelPair kTipTail{"• Drag green dot on balloon to aim tail",
                                    "• 拖动气泡绿色圆点任意拉长指路尾标"};
// The Chinese lists balloons, captions and lettering, where the English only says "text".
inline constexpr LabelPair kTipInline{"• Double-click text to edit inline",
                                      "• 双击气泡/旁白/字效直接原地编辑"};
// A pair added to this header also needs its own line in kAll below. The array is filled by hand,
// and a pair left out compiles without complaint but escapes the glyph check.
inline constexpr LabelPair kTipDrop{"• Drop photos directly onto panels", "• 拖入照片即刻填进漫画分镜框"};

// Every pair above, for the check that the atlas bakes their glyphs.
inline constexpr LabelPair kAll[] = {
    kInspector,
    kLock,
    kQuickStyles,
    kGeometry,
    kX,
    kY,
    kWidth,
    kHeight,
    kRotate,
    kRadius,
    kStrokeWidth,
    kOpacity,
    kLine,
    kDropShadow,
    kColors,
    kFill,
    kGradientFill,
    kElementEnd,
    kStroke,
    kForward,
    kBackward,
    kDuplicate,
    kDelete,
    kBalloonHeading,
    kTails,
    kAddTail,
    kRemoveTail,
    kTailBend,
    kTailWidth,
    kTailTip,
    kLinkNext,
    kNoChain,
    kCaptionHeading,
    kTextHeading,
    kFontSize,
    kFontComic,
    kFontAction,
    kFontPoster,
    kArchWarp,
    kDepth,
    kShear,
    kCharTilt,
    kInk,
    kPanelHeading,
    kRect,
    kSkewRight,
    kSkewLeft,
    kWedge,
    kEditCorners,
    kPattern,
    kPhotoHeading,
    kImportPhoto,
    kReplacePhoto,
    kClearPhoto,
    kFitLabel,
    kModeFill,
    kModeFit,
    kRotate90,
    kFlipH,
    kFlipV,
    kZoom,
    kPan,
    kInstantAlpha,
    kTolerance,
    kExposure,
    kContrast,
    kSaturation,
    kWarmth,
    kFilter,
    kStrength,
    kPageSettings,
    kPageName,
    kPaperPresets,
    kPaper,
    kPageGradient,
    kPageEnd,
    kTexture,
    kSafeMargin,
    kOpenAssets,
    kOpenTemplates,
    kTipsHeading,
    kTipTail,
    kTipInline,
    kTipDrop,
};

}  // namespace vantrelo::inspector_labels
