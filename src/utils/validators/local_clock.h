#pragma once
// The machine's local date and time, read once per call. Internal.

#include "utils/validators/date_parser.h"

namespace quorvex::validators::detail {

DateTime local_now();

}  // namespace quorvex::validators::detail
