// The status bar's texts, apart from drawing them.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "editor/document/workspace.h"

namespace vantrelo {

// How long a status message shows after it was set.
inline constexpr std::chrono::milliseconds kStatusShowTime{4500};

// "Page 2/5 · 85%" (or "第 2/5 · 85%"): the zoom in percent, rounded.
std::string page_zoom_label(bool chinese, std::size_t current_page, std::size_t page_count, float zoom);

// The message while it shows; none once 4.5 seconds have passed.
std::optional<std::string_view> visible_status(const std::optional<StatusMessage>& status, SteadyInstant now);

}  // namespace vantrelo
