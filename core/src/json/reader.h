// A pull reader over document text: white space, strings, numbers, words and
// skipped values, with the error positions the document messages carry.
//
// Every failing call returns false and leaves one error behind. An error is
// placed at a byte offset: "consumed" errors count every byte read so far,
// "peek" errors count the next byte as well. Record-level errors (missing or
// duplicate fields, short arrays) start unplaced and are placed by the record
// reader once it has stepped over the record's end, see place_error().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrelo::json {

// A number as read: an unsigned or negative integer when it has neither
// fraction nor exponent and fits 64 bits, else a float. "-0" is a float.
struct Number {
    enum class Kind : std::uint8_t { Unsigned, Signed, Float };
    Kind kind = Kind::Unsigned;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;

    double as_double() const {
        return kind == Kind::Float ? f : kind == Kind::Signed ? double(i) : double(u);
    }
};

class Reader {
  public:
    explicit Reader(std::string_view text)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    // The next byte that is not white space, without consuming it; -1 at the end.
    int peek_ws() {
        if (p_<end_&& static_cast<unsigned char>(*p_)> ' ') return static_cast<unsigned char>(*p_);
        return skip_blanks();
    }
    int peek() const { return p_ < end_ ? static_cast<unsigned char>(*p_) : -1; }
    void eat() { ++p_; }
    bool at_end() const { return p_ >= end_; }

    // Errors. All return false so that callers can `return r.fail(...)`.
    bool fail(std::string message);       // at the bytes consumed so far
    bool fail_peek(std::string message);  // including the next byte
    bool fail_unplaced(std::string message);
    // Gives an unplaced error the current position.
    void place_error();
    bool failed() const { return failed_; }
    // The error message with its " at line {} column {}" suffix.
    std::string error_text() const;

    // Nesting of records, lists and enumeration objects; false past the limit.
    bool enter();
    void leave() { ++remaining_depth_; }

    // Counts one more entry of a document list, before it is built; false
    // (with the error at the entry) once the lists together hold too many.
    bool count_list_entry();

    // Reads the rest of a word whose first byte was consumed ("ull" after 'n').
    bool expect_word(std::string_view rest);
    // After the opening quote: the decoded string, valid UTF-8. The view points
    // into the text when the string holds no escape, else into scratch.
    bool read_string(std::string_view& out, std::string& scratch);
    // The same into the reader's own scratch: valid until the next string.
    bool read_string(std::string_view& out) { return read_string(out, scratch_); }
    // At a '-' or digit: a number, with range checks.
    bool read_number(Number& out);
    // Skips one value of any depth without recursion.
    bool skip_value();

    // Object and array punctuation, in the record readers' order.
    // next_key: true and has_key=false at '}'; true with has_key at a key's opening quote (consumed).
    bool next_key(bool& first, bool& has_key);
    bool colon();
    bool next_item(bool& first, bool& has_item);
    // After the members or items: consumes the closing bracket or fails.
    bool end_object();
    bool end_array();

    // "invalid type: {what was read}, expected {expected}" for the value at hand,
    // reading as much of it as the message needs (nothing of an object or array).
    bool invalid_type(std::string_view expected);

  private:
    int skip_blanks();
    bool scan_number(bool checked, Number* out);
    bool read_escape(std::string& scratch);
    bool skip_string();
    bool hex4(std::uint32_t& value);
    std::size_t offset() const { return std::size_t(p_ - begin_); }

    const char* begin_;
    const char* p_;
    const char* end_;
    int remaining_depth_ = 128;
    std::size_t list_entries_ = 0;
    bool failed_ = false;
    bool placed_ = false;
    std::size_t error_offset_ = 0;
    std::string message_;
    std::string scratch_;
};

// Bounds on what a document may hold, checked as it is read so that a small
// file cannot ask for gigabytes: entries of all lists together, and the
// freeform points and tails of one element.
inline constexpr std::size_t kMaxListEntries = 2'000'000;
inline constexpr std::size_t kMaxFreeformPoints = 10'000;
inline constexpr std::size_t kMaxBalloonTails = 1'000;

// Formats a read value for the invalid-type and invalid-value messages.
std::string describe_number(const Number& n);
std::string describe_string(std::string_view s);

}  // namespace vantrelo::json
