// Colour fields: a colour text of the document edited through a colour
// button with the toolkit's picker, a hexadecimal text field and a row of
// preset swatches. They store "#" and six or eight upper-case digits and
// report whether they changed the text; the caller records the change.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "editor/look/labels.h"
#include "vantrelo/model.h"

namespace vantrelo {

// What a typed entry stores: trimmed, every leading "#" stripped, then exactly
// 6 or 8 ASCII hexadecimal digits, upper-cased behind one "#". Anything else: none.
std::optional<std::string> normalise_hex_entry(std::string_view entry);
// The text the picker stores: "#RRGGBB" at alpha 255, else "#RRGGBBAA".
std::string picker_hex(RgbaColor color);

// The label, the colour button and the hex field on one row.
bool hex_color_editor(bool chinese, const LabelPair& label, std::string& hex, bool& changed);
// One 18 x 18 button per swatch, drawn opaque; a click stores the swatch's text as listed.
// `probe_name` names the swatches in the layout dump.
bool color_swatch_row(std::span<const std::string_view> swatches, std::string& hex, bool& changed,
                      std::string_view probe_name = {});
// Both rows (the swatches only when there are some); true when either stored a value.
bool color_field_row(bool chinese, const LabelPair& label, std::string& hex, bool& changed,
                     std::span<const std::string_view> swatches);

}  // namespace vantrelo
