// Reading and writing the typed values of the records: the scalar forms, the
// enumerations, lists, optional fields and the generic record reader and
// writer driven by a table of fields per record.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "json/reader.h"
#include "json/writer.h"
#include "vantrelo/model.h"

namespace vantrelo::json {

// ---------------------------------------------------------------------------
// Values

bool read_value(Reader& r, double& out);
bool read_value(Reader& r, std::uint32_t& out);
bool read_value(Reader& r, std::int32_t& out);
bool read_value(Reader& r, bool& out);
bool read_value(Reader& r, std::string& out);
bool read_value(Reader& r, Uuid& out);
bool read_value(Reader& r, DateTime& out);

void write_value(Writer& w, double v, std::string_view field);
void write_value(Writer& w, std::uint32_t v, std::string_view field);
void write_value(Writer& w, std::int32_t v, std::string_view field);
void write_value(Writer& w, bool v, std::string_view field);
void write_value(Writer& w, const std::string& v, std::string_view field);
void write_value(Writer& w, const Uuid& v, std::string_view field);
void write_value(Writer& w, const DateTime& v, std::string_view field);

// Enumerations: their names in value order.
template <class E>
std::span<const std::string_view> enum_names();

bool read_enum(Reader& r, std::span<const std::string_view> names, std::size_t& index);

template <class E>
requires std::is_enum_v<E>
bool read_value(Reader& r, E& out) {
    std::size_t index = 0;
    if (!read_enum(r, enum_names<E>(), index)) return false;
    out = static_cast<E>(index);
    return true;
}

template <class E>
requires std::is_enum_v<E>
void write_value(Writer& w, E v, std::string_view field) {
    const auto names = enum_names<E>();
    const std::size_t index = static_cast<std::size_t>(v);
    if (index < names.size()) {
        w.string(names[index]);
    } else {
        w.fail(fmt::format("field `{}` holds no value of its enumeration", field));
        w.null();
    }
}

// Records (records.cpp).
bool read_value(Reader& r, CanvasPoint& out);
bool read_value(Reader& r, CanvasSize& out);
bool read_value(Reader& r, CanvasRect& out);
bool read_value(Reader& r, ComicBalloonTail& out);
bool read_value(Reader& r, ComicArtwork& out);
bool read_value(Reader& r, ComicElement& out);
bool read_value(Reader& r, ComicPage& out);
bool read_value(Reader& r, ComicProject& out);

// The record readers by name: each takes the reader at a value (object or
// array form) and gives the record or the error text with its position.
// The element's object form alone is deserialize_comic_element_fields.
std::expected<ComicProject, std::string> deserialize_comic_project(Reader& r);
std::expected<ComicPage, std::string> deserialize_comic_page(Reader& r);
std::expected<ComicElement, std::string> deserialize_comic_element(Reader& r);
std::expected<ComicElement, std::string> deserialize_comic_element_fields(Reader& r);
std::expected<ComicBalloonTail, std::string> deserialize_balloon_tail(Reader& r);
std::expected<ComicArtwork, std::string> deserialize_comic_artwork(Reader& r);
std::expected<CanvasRect, std::string> deserialize_canvas_rect(Reader& r);
std::expected<CanvasPoint, std::string> deserialize_canvas_point(Reader& r);
std::expected<CanvasSize, std::string> deserialize_canvas_size(Reader& r);

void write_value(Writer& w, const CanvasPoint& v, std::string_view field);
void write_value(Writer& w, const CanvasSize& v, std::string_view field);
void write_value(Writer& w, const CanvasRect& v, std::string_view field);
void write_value(Writer& w, const ComicBalloonTail& v, std::string_view field);
void write_value(Writer& w, const ComicArtwork& v, std::string_view field);
void write_value(Writer& w, const ComicElement& v, std::string_view field);
void write_value(Writer& w, const ComicPage& v, std::string_view field);
void write_value(Writer& w, const ComicProject& v, std::string_view field);

// The most entries one list of T may hold, and the refusal beyond it.
template <class T>
struct ListBound {
    static constexpr std::size_t max = std::size_t(-1);
    static constexpr std::string_view refusal = "";
};
template <>
struct ListBound<CanvasPoint> {
    static constexpr std::size_t max = kMaxFreeformPoints;
    static constexpr std::string_view refusal = "too many freeform points: an element holds more than {}";
};
template <>
struct ListBound<ComicBalloonTail> {
    static constexpr std::size_t max = kMaxBalloonTails;
    static constexpr std::string_view refusal = "too many balloon tails: an element holds more than {}";
};

template <class T>
bool read_value(Reader& r, std::vector<T>& out) {
    const int c = r.peek_ws();
    if (c < 0) return r.fail_peek("EOF while parsing a value");
    if (c != '[') return r.invalid_type("a sequence");
    if (!r.enter()) return false;
    r.eat();
    bool ok = true, first = true;
    for (;;) {
        bool has_item = false;
        if (!r.next_item(first, has_item)) {
            ok = false;
            break;
        }
        if (!has_item) break;
        if (out.size() >= ListBound<T>::max) {
            ok = r.fail_peek(fmt::format(fmt::runtime(ListBound<T>::refusal), ListBound<T>::max));
            break;
        }
        if (!r.count_list_entry()) {
            ok = false;
            break;
        }
        out.emplace_back();
        if (!read_value(r, out.back())) {
            ok = false;
            break;
        }
    }
    r.leave();
    const bool closed = r.end_array();
    r.place_error();
    return ok && closed;
}

// A saved document must open again: lists beyond the reader's bounds fail the write.
template <class T>
void write_value(Writer& w, const std::vector<T>& v, std::string_view field) {
    if (w.strict()) {
        if (v.size() > ListBound<T>::max)
            w.fail(fmt::format("field `{}` holds {} entries, more than the {} a document may hold", field,
                               v.size(), ListBound<T>::max));
        w.list_entries() += v.size();
        if (w.list_entries() > kMaxListEntries)
            w.fail(fmt::format("the document's lists hold more than {} entries", kMaxListEntries));
    }
    w.begin_array();
    for (const T& item : v) write_value(w, item, field);
    w.end_array();
}

// Optional fields: null (or an absent key) leaves them not set.
template <class T>
bool read_value(Reader& r, std::optional<T>& out) {
    if (r.peek_ws() == 'n') {
        r.eat();
        out.reset();
        return r.expect_word("ull");
    }
    out.emplace();
    return read_value(r, *out);
}

// A member: its key and value, or nothing for an optional field that is not
// set. An optional number that is not finite is written as null (read back as
// not set) since JSON has no form for it.
template <class T>
void write_field(Writer& w, std::string_view key, const T& v) {
    w.key(key);
    write_value(w, v, key);
}

template <class T>
void write_field(Writer& w, std::string_view key, const std::optional<T>& v) {
    if (!v) return;
    w.key(key);
    if constexpr (std::is_same_v<T, double>) {
        if (!std::isfinite(*v)) {
            w.null();
            return;
        }
    }
    write_value(w, *v, key);
}

// ---------------------------------------------------------------------------
// Records

enum class Presence : std::uint8_t { Required, Defaulted, Optional };

template <class T>
struct Field {
    std::string_view key;
    Presence presence;
    bool (*read)(Reader&, T&);
    void (*write)(Writer&, const T&, std::string_view key);
};

template <class>
struct member_of;
template <class C, class M>
struct member_of<M C::*> {
    using record = C;
};

template <auto Member>
constexpr Field<typename member_of<decltype(Member)>::record> field(std::string_view key, Presence presence) {
    using C = typename member_of<decltype(Member)>::record;
    return {key, presence, [](Reader& r, C& rec) { return read_value(r, rec.*Member); },
            [](Writer& w, const C& rec, std::string_view k) { write_field(w, k, rec.*Member); }};
}

template <class T>
struct RecordForm {
    std::string_view name;        // "struct ComicPage"
    std::string_view array_text;  // "struct ComicPage with 10 elements"
    std::span<const Field<T>> fields;
    // Called after a successful read with the bit set of the fields read.
    void (*finish)(T&, std::uint64_t seen) = nullptr;

    // Keys are short: compared in place, eight bytes at a time, not through a library call.
    static bool same_key(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        std::size_t i = 0;
        for (; i + 8 <= a.size(); i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y) return false;
        }
        for (; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    int find(std::string_view key, std::size_t hint) const {
        // Keys mostly arrive in declaration order: try the one after the last first.
        if (hint < fields.size() && same_key(fields[hint].key, key)) return int(hint);
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (same_key(fields[i].key, key)) return int(i);
        return -1;
    }
};

template <class T>
bool read_members(Reader& r, const RecordForm<T>& form, T& out) {
    std::uint64_t seen = 0;
    bool first = true;
    std::size_t hint = 0;
    for (;;) {
        bool has_key = false;
        if (!r.next_key(first, has_key)) return false;
        if (!has_key) break;
        std::string_view key;
        if (!r.read_string(key)) return false;
        const int index = form.find(key, hint);
        if (index < 0) {
            if (!r.colon() || !r.skip_value()) return false;
            continue;
        }
        const std::uint64_t bit = std::uint64_t(1) << index;
        if (seen & bit) return r.fail_unplaced(fmt::format("duplicate field `{}`", form.fields[index].key));
        if (!r.colon() || !form.fields[index].read(r, out)) return false;
        seen |= bit;
        hint = std::size_t(index) + 1;
    }
    for (std::size_t i = 0; i < form.fields.size(); ++i) {
        if (form.fields[i].presence == Presence::Required && !(seen >> i & 1))
            return r.fail_unplaced(fmt::format("missing field `{}`", form.fields[i].key));
    }
    if (form.finish) form.finish(out, seen);
    return true;
}

template <class T>
bool read_items(Reader& r, const RecordForm<T>& form, T& out) {
    std::uint64_t seen = 0;
    bool first = true, ended = false;
    for (std::size_t i = 0; i < form.fields.size(); ++i) {
        if (!ended) {
            bool has_item = false;
            if (!r.next_item(first, has_item)) return false;
            if (has_item) {
                if (!form.fields[i].read(r, out)) return false;
                seen |= std::uint64_t(1) << i;
                continue;
            }
            ended = true;
        }
        if (form.fields[i].presence == Presence::Required)
            return r.fail_unplaced(fmt::format("invalid length {}, expected {}", i, form.array_text));
    }
    if (form.finish) form.finish(out, seen);
    return true;
}

// A record from an object or, in the array form, from its values in field order.
template <class T>
bool read_record(Reader& r, const RecordForm<T>& form, T& out) {
    const int c = r.peek_ws();
    if (c < 0) return r.fail_peek("EOF while parsing a value");
    if (c != '{' && c != '[') return r.invalid_type(form.name);
    if (!r.enter()) return false;
    r.eat();
    const bool ok = c == '{' ? read_members(r, form, out) : read_items(r, form, out);
    r.leave();
    // The closing bracket is stepped over even after a failure: record errors
    // (missing, duplicate, short) point past it or past the blanks before it.
    const bool closed = c == '{' ? r.end_object() : r.end_array();
    r.place_error();
    return ok && closed;
}

template <class T>
void write_record(Writer& w, const RecordForm<T>& form, const T& v) {
    w.begin_object();
    for (const Field<T>& f : form.fields) f.write(w, v, f.key);
    w.end_object();
}

}  // namespace vantrelo::json
