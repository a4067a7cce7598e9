#include "utils/invoice_ref.h"

#include <map>
#include <mutex>

#include "config/settings.h"
#include "utils/date_helpers.h"

namespace quorvex::utils::helpers {
namespace {

std::string prefix_or_default(std::optional<std::string_view> prefix) {
    if (prefix && !prefix->empty()) return std::string(*prefix);
    return std::string(config::settings::INVOICE_REF_PREFIX);
}

// The references already handed out in the current second, per prefix: the stamp and how many.
struct Issued {
    std::mutex lock;
    std::map<std::string, std::pair<std::string, long long>> by_prefix;
};

Issued& issued() {
    static Issued* state = new Issued;  // never destroyed: other threads may still ask while the process ends
    return *state;
}

}  // namespace

std::string generate_invoice_ref(std::optional<std::string_view> prefix) {
    return generate_invoice_ref_at(prefix, local_now());
}

std::string generate_invoice_ref_at(std::optional<std::string_view> prefix, const std::tm& local_time) {
    const std::string head = prefix_or_default(prefix);
    const std::string stamp = format_datetime(local_time, "%Y%m%d%H%M%S");
    Issued& state = issued();
    std::lock_guard guard(state.lock);
    // Forget the other prefixes' earlier seconds so the table stays small.
    for (auto it = state.by_prefix.begin(); it != state.by_prefix.end();) {
        it = (it->first != head && it->second.first != stamp) ? state.by_prefix.erase(it) : std::next(it);
    }
    auto& [last_stamp, count] = state.by_prefix[head];
    if (last_stamp == stamp) {
        ++count;
        return head + "-" + stamp + "-" + std::to_string(count);
    }
    last_stamp = stamp;
    count = 1;
    return head + "-" + stamp;
}

std::string generate_invoice_ref_with_counter(std::optional<std::string_view> prefix, long long counter) {
    std::string digits = std::to_string(counter < 0 ? -static_cast<unsigned long long>(counter) : counter);
    const std::size_t sign = counter < 0 ? 1 : 0;
    if (digits.size() + sign < 4) digits.insert(0, 4 - digits.size() - sign, '0');
    return prefix_or_default(prefix) + "-" + format_datetime(local_now(), "%Y%m%d") + "-" + (sign ? "-" : "") + digits;
}

}  // namespace quorvex::utils::helpers
