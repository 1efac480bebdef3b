// A one-pass JSON writer into a growable buffer: pretty (two-space indent, one
// line feed per member or item, "[]" for an empty array) or compact.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrelo/model.h"

namespace vantrelo::json {

class Writer {
  public:
    // strict: a document that must read back; broken text fails it. Otherwise
    // (compact content keys) text goes out as it is and nothing fails.
    Writer(bool pretty, bool strict) : pretty_(pretty), strict_(strict) { out_.reserve(128); }

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }
    void key(std::string_view k);

    void string(std::string_view s);
    void f64(double v);  // finite values only
    void u32(std::uint32_t v);
    void i32(std::int32_t v);
    void boolean(bool v);
    void null();
    void uuid(const Uuid& id);
    void date_time(const DateTime& t);  // in the writable range only

    // The first failure of the document (non-finite numbers and the like).
    void fail(std::string message) {
        if (!error_) error_ = std::move(message);
    }
    const std::optional<std::string>& error() const { return error_; }
    bool strict() const { return strict_; }

    std::string take() { return std::move(out_); }

    // Entries of the document's lists written so far.
    std::size_t& list_entries() { return list_entries_; }

  private:
    void open(char c);
    void close(char c);
    void before_value();
    void separator();
    void indent();
    void quoted(std::string_view s);  // the string's text, with no separator

    std::string out_;
    std::vector<bool> has_items_;  // per open container
    bool pretty_;
    bool strict_;
    bool after_key_ = false;
    std::size_t list_entries_ = 0;
    std::optional<std::string> error_;
};

}  // namespace vantrelo::json
