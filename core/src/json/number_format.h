// The document's text form of 64-bit floats: shortest round-trip digits, plain
// notation for decimal exponents -5..15 ("612.0", "0.00001"), else scientific
// ("1e+16", "1e-6").
#pragma once

#include <cstddef>
#include <string>

namespace vantrelo::json {

// Longest text format_f64 writes ("-1.2345678901234567e-308" and the like).
inline constexpr std::size_t kMaxF64Chars = 32;

// Writes the finite value v into out (at least kMaxF64Chars bytes); returns the length.
std::size_t format_f64(double v, char* out);

void append_f64(std::string& out, double v);
std::string f64_text(double v);

}  // namespace vantrelo::json
