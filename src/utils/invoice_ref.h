#pragma once
// Invoice references the program generates.
//
// Form: prefix, "-", the local date and time as 14 digits "%Y%m%d%H%M%S" ("INV-20250521143005").
// A second reference with the same prefix within the same second gets "-2", a third "-3", and so on
// ("INV-20250521143005-2"), so that no two references made by this process are equal; the result
// stays letters, digits and "-" between them, as the authority requires of invoice numbers.
// Thread-safe.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "quorvex_common_export.h"

namespace quorvex::utils::helpers {

// An absent or empty prefix takes config::settings::INVOICE_REF_PREFIX.
QUORVEX_COMMON_EXPORT std::string generate_invoice_ref(std::optional<std::string_view> prefix = std::nullopt);

// As generate_invoice_ref, for the given local time instead of now.
QUORVEX_COMMON_EXPORT std::string generate_invoice_ref_at(std::optional<std::string_view> prefix, const std::tm& local_time);

// Prefix (INVOICE_REF_PREFIX when absent or empty), "-", the local date "%Y%m%d", "-", and the
// counter padded with zeros to at least 4 characters, a minus sign first ("INV-20250521-0001",
// "INV-20250521--005"). Nothing checks that it is unique.
QUORVEX_COMMON_EXPORT std::string generate_invoice_ref_with_counter(std::optional<std::string_view> prefix = std::nullopt,
                                                                    long long counter = 1);

}  // namespace quorvex::utils::helpers
