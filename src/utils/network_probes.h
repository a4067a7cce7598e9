#pragma once
// The machine's addresses as the settings tab shows them, and a reachability check. Each call may
// wait on the network (up to 5 s per step for the public address, 3 s for the check): call them off
// the GUI thread. Both requests go through the HTTP layer (utils/http_client.h) and reach the machine
// itself (127.0.0.1, localhost, ::1) without a proxy. Thread-safe; nothing throws.

#include <string>
#include <utility>

#include "quorvex_common_export.h"

namespace quorvex::utils::helpers {

// The first IPv4 address of the machine's host name, "Unknown" when it cannot be found (DEBUG
// "Could not get local IP: ..." for a failed name look-up, ERROR "Error getting local IP: ..." for
// any other failure).
QUORVEX_COMMON_EXPORT std::string get_local_ip();

// The body of one GET of config::api_endpoints::PUBLIC_IP_URL(), as received and whatever the HTTP
// status; 5 seconds for connecting and for each wait for data; redirects are not followed. "Offline"
// when it cannot be had: DEBUG "Public IP request timed out", DEBUG "Could not connect to IP service"
// (TLS failures included), ERROR "Error getting public IP: ..." for anything else.
QUORVEX_COMMON_EXPORT std::string get_public_ip();

// (get_local_ip(), get_public_ip()).
QUORVEX_COMMON_EXPORT std::pair<std::string, std::string> get_network_info();

// True when one HEAD request to config::api_endpoints::CONNECTIVITY_CHECK_URL() gets any answer
// within 3 seconds.
QUORVEX_COMMON_EXPORT bool is_internet_available();

}  // namespace quorvex::utils::helpers
