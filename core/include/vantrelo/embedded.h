// Files built into the binary from the repository's assets/ folder.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vantrelo {

// The bytes of assets/<name> ("fonts/Bangers-Regular.ttf"); empty when there is no such file.
// The data is followed by one NUL byte that the span does not count.
std::span<const std::uint8_t> embedded_file(std::string_view name);

}  // namespace vantrelo
