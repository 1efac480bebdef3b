// RFC 3339 text of the document's instants. Only the years 0000 to 9999 have a
// four-digit form, so the reader refuses instants outside them.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "vantrelo/model.h"

namespace vantrelo::json {

// True when the instant lies in the years 0000..9999 (UTC) with nanos below 10^9.
bool date_time_writable(const DateTime& t);
// "YYYY-MM-DDTHH:MM:SS[.fff|.ffffff|.fffffffff]Z"; t must be writable.
void append_date_time(std::string& out, const DateTime& t);
// Any UTC offset; the error is the reason text ("input is out of range").
std::expected<DateTime, std::string> parse_date_time(std::string_view text);

}  // namespace vantrelo::json
