#pragma once
// Bytes and uniform draws from the operating system's cryptographically secure random source.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quorvex_common_export.h"

namespace quorvex::utils::secure_random {

// `count` random bytes (getrandom). Throws std::system_error when the source fails.
QUORVEX_COMMON_EXPORT std::vector<std::uint8_t> random_bytes(std::size_t count);

// `count` indices, each uniform in [0, bound) without modulo bias (bound 1 to 256). Throws
// std::invalid_argument for a bound outside that range, std::system_error when the source fails.
QUORVEX_COMMON_EXPORT std::vector<std::size_t> uniform_indices(std::size_t count, std::size_t bound);

}  // namespace quorvex::utils::secure_random
