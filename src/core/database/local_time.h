#pragma once
// Local-time texts of the store (internal to the library).

#include <string>

namespace quorvex::database::internal {

// The current local time in a strftime format.
std::string local_time_text(const char* format);

// The current local time as "%Y-%m-%d %H:%M:%S", the form of every time column.
inline std::string local_timestamp() { return local_time_text("%Y-%m-%d %H:%M:%S"); }

}  // namespace quorvex::database::internal
