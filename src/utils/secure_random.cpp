/*
 * Fills byte buffers from getrandom and turns those bytes into unbiased small indices by
 * rejection; uniform_indices draws through random_bytes, so both share its error handling.
 */
#include "utils/secure_random.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include <sys/random.h>

namespace quorvex::utils::secure_random {

std::vector<std::uint8_t> random_bytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::size_t filled = 0;
    // getrandom may return fewer bytes than asked, so it is called until the buffer is full; an
    // interruption by a signal is retried.
    while (filled < count) {
        const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "secure random source failed");
        }
        filled += static_cast<std::size_t>(got);
    }
    return bytes;
}

std::vector<std::size_t> uniform_indices(std::size_t count, std::size_t bound) {
    if (bound == 0 || bound > 256) throw std::invalid_argument("uniform_indices: bound must be 1 to 256");
    // Bytes at or above the largest multiple of `bound` are thrown away, so every index is equally likely.
    const std::size_t limit = 256 - (256 % bound);
    std::vector<std::size_t> indices;
    indices.reserve(count);
    while (indices.size() < count) {
        // Asking 8 bytes more than still needed lets a few dropped bytes be absorbed without
        // another round.
        for (const std::uint8_t byte : random_bytes(count - indices.size() + 8)) {
            if (byte >= limit) continue;
            indices.push_back(byte % bound);
            if (indices.size() == count) break;
        }
    }
    return indices;
}

}  // namespace quorvex::utils::secure_random
