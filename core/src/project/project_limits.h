// Limits of project files that tests lower instead of writing gigabytes.
#pragma once

#include <cstdint>

namespace vantrelo::detail {

// How many bytes of assets opening one project may read: a floor (1 GiB), or
// 32 times the bytes the project takes on the disk when that is more. Sets the
// floor and returns the previous one.
std::uint64_t set_asset_budget_floor(std::uint64_t bytes);

// The longest document text a save writes (the reader's entry limit, 1 GiB).
// Sets it and returns the previous one.
std::uint64_t set_max_document_bytes(std::uint64_t bytes);

}  // namespace vantrelo::detail
