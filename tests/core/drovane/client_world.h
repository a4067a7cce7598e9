#pragma once
// One world per test process for the client's tests: a temporary application folder whose
// installation file points every endpoint at the fake gateway, with a short request time-out, and
// the store's database inside it. The client reads its time-out once, so the world is made before
// the first use of fbr_api() and lives until the process ends.

#include "support/fake_fbr_server.h"
#include "support/temp_dir.h"

namespace quorvex::test {

struct ClientWorld {
    static constexpr double TIMEOUT = 1.0;  // seconds; the installation file's API_TIMEOUT
    TempDir app{"drovane"};
    FakeFbrServer fake;
};

// Created on first use (pointing the application folder at it), never destroyed.
ClientWorld& client_world();

// Gateway behaviour back on every route, the installation file written again, the settings
// auth_token (the fake's valid token) and environment ("") stored again.
void reset_client_world();

}  // namespace quorvex::test
