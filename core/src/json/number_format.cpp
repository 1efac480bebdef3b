// Shortest round-trip digits come from std::to_chars in scientific form; only
// the layout around them is ours.
#include "json/number_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vantrelo::json {

// The sign goes out first and v is made positive, so the digit splitting below never meets a
// minus. What remains is a run of n digits and a decimal exponent e, and these two choose one of
// four layouts. No terminating zero is written; the returned length is the only mark of the end.
std::size_t format_f64(double v, char* out) {
    char* p = out;
    if (v == 0) {
        // Negative zero compares equal to 0, so only signbit can tell it apart.
        if (std::signbit(v)) *p++ = '-';
        std::memcpy(p, "0.0", 3);
        return std::size_t(p + 3 - out);
    }
    if (v < 0) {
        *p++ = '-';
        v = -v;
    }
    char sci[40];
    const auto res = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
    const char* end = res.ptr;
    // sci is d[.ddd]e±XX
    char digits[20];
    int n = 0;
    const char* s = sci;
    for (; s < end && *s != 'e'; ++s)
        if (*s != '.') digits[n++] = *s;
    int e = 0;
    bool neg_exp = false;
    if (s < end) {
        ++s;
        if (*s == '-' || *s == '+') neg_exp = *s++ == '-';
        for (; s < end; ++s) e = e * 10 + (*s - '0');
        if (neg_exp) e = -e;
    }
    if (e >= -5 && e <= 15) {
        // 612 has n = 3 and e = 2, so ".0" follows its digits directly. 1e15 has n = 1, so fifteen
        // zeros come first.
        if (e >= n - 1) {
            std::memcpy(p, digits, std::size_t(n));
            p += n;
            for (int i = 0; i < e - n + 1; ++i) *p++ = '0';
            *p++ = '.';
            *p++ = '0';
        } else if (e >= 0) {
            // 12.5 has digits 125 and e = 1, so two digits stand before the point.
            std::memcpy(p, digits, std::size_t(e + 1));
            p += e + 1;
            *p++ = '.';
            std::memcpy(p, digits + e + 1, std::size_t(n - e - 1));
            p += n - e - 1;
        } else {
            *p++ = '0';
            *p++ = '.';
            // 0.00012 has e = -4, which puts three zeros between the point and 12.
            for (int i = 0; i < -e - 1; ++i) *p++ = '0';
            std::memcpy(p, digits, std::size_t(n));
            p += n;
        }
    } else {
        *p++ = digits[0];
        if (n > 1) {
            *p++ = '.';
            std::memcpy(p, digits + 1, std::size_t(n - 1));
            p += n - 1;
        }
        *p++ = 'e';
        *p++ = e < 0 ? '-' : '+';
        // The exponent is written again without padding: 1e-6, not 1e-06.
        p = std::to_chars(p, p + 8, e < 0 ? -e : e).ptr;
    }
    return std::size_t(p - out);
}

void append_f64(std::string& out, double v) {
    char buf[kMaxF64Chars];
    out.append(buf, format_f64(v, buf));
}

std::string f64_text(double v) {
    std::string s;
    append_f64(s, v);
    return s;
}

}  // namespace vantrelo::json
