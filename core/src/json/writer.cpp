/*
 * Builds JSON text by appending to one buffer, with commas and line breaks decided from two pieces
 * of state. has_items_ holds a flag for each open container, telling whether a comma is due, and
 * after_key_ marks that the next value belongs to a key already written. Every value passes
 * through before_value first. Callers must balance opens and closes, and follow each key with one
 * value.
 */
#include "json/writer.h"

#include <charconv>
#include <cstring>

#include "json/date_time.h"
#include "json/number_format.h"
#include "json/scan.h"

namespace vantrelo::json {

namespace {

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

void Writer::indent() {
    out_.push_back('\n');
    // The depth is the number of open containers, so members two levels deep get four spaces.
    out_.append(2 * has_items_.size(), ' ');
}

void Writer::separator() {
    // Needs an open container, so key may only be called inside an object.
    if (has_items_.back()) out_.push_back(',');
    has_items_.back() = true;
    if (pretty_) indent();
}

void Writer::before_value() {
    // key has already written the comma and line break for this member.
    if (after_key_) {
        after_key_ = false;
    } else if (!has_items_.empty()) {
        separator();
    }
}

void Writer::open(char c) {
    // Must come before the push: the separator belongs to the enclosing container, not to the new
    // one.
    before_value();
    out_.push_back(c);
    has_items_.push_back(false);
}

void Writer::close(char c) {
    const bool had = has_items_.back();
    // Popped before indenting, so the closing bracket lines up with the line that opened the
    // container. An empty container gets no line break.
    has_items_.pop_back();
    if (had && pretty_) indent();
    out_.push_back(c);
}

void Writer::key(std::string_view k) {
    separator();
    quoted(k);
    if (pretty_)
        out_.append(": ", 2);
    else
        out_.push_back(':');
    after_key_ = true;
}

void Writer::string(std::string_view s) {
    before_value();
    quoted(s);
}

void Writer::quoted(std::string_view s) {
    out_.push_back('"');
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end) {
        const char* run = p;
        // Plain text is copied a whole run at a time; the scan stops only at bytes the switch
        // below must escape.
        p = scan_plain(p, end);
        out_.append(run, p);
        if (p == end) break;
        const unsigned char c = static_cast<unsigned char>(*p++);
        switch (c) {
            case '"':
                out_.append("\\\"", 2);
                break;
            case '\\':
                out_.append("\\\\", 2);
                break;
            case '\b':
                out_.append("\\b", 2);
                break;
            case '\t':
                out_.append("\\t", 2);
                break;
            case '\n':
                out_.append("\\n", 2);
                break;
            case '\f':
                out_.append("\\f", 2);
                break;
            case '\r':
                out_.append("\\r", 2);
                break;
            default: {
                const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                out_.append(esc, 6);
            }
        }
    }
    out_.push_back('"');
}

void Writer::f64(double v) {
    before_value();
    char buf[kMaxF64Chars];
    out_.append(buf, format_f64(v, buf));
}

void Writer::u32(std::uint32_t v) {
    before_value();
    // The longest 32-bit values take 10 characters, or 11 with a sign, so to_chars always has
    // room.
    char buf[16];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void Writer::i32(std::int32_t v) {
    before_value();
    char buf[16];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void Writer::boolean(bool v) {
    before_value();
    if (v)
        out_.append("true", 4);
    else
        out_.append("false", 5);
}

void Writer::null() {
    before_value();
    out_.append("null", 4);
}

void Writer::uuid(const Uuid& id) {
    before_value();
    // 32 hex digits, 4 hyphens and 2 quotes fill the buffer exactly.
    char buf[38];
    char* p = buf;
    *p++ = '"';
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) *p++ = '-';
        *p++ = kHex[id.bytes[i] >> 4];
        *p++ = kHex[id.bytes[i] & 15];
    }
    *p++ = '"';
    out_.append(buf, p);
}

void Writer::date_time(const DateTime& t) {
    before_value();
    out_.push_back('"');
    append_date_time(out_, t);
    out_.push_back('"');
}

}  // namespace vantrelo::json
