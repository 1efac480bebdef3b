// How many bytes of assets opening one archive may unpack: a floor (1 GiB),
// or 32 times the archive's size when that is more. Entries past it are left
// unread, as entries that fail to read are.
#pragma once

#include <cstdint>

namespace vantrelo::detail {

// Sets the floor and returns the previous one; meant for tests.
std::uint64_t set_asset_budget_floor(std::uint64_t bytes);

}  // namespace vantrelo::detail
