/*
 * Builds one ClientWorld for the whole test process on the first call to client_world, pointing
 * the application folder at its temporary directory, writing an installation file that aims every
 * endpoint at the fake gateway, and reloading it before fbr_api() is first touched.
 * reset_client_world is meant to run before each test: it restores the fake's answers, rewrites
 * and reloads that file, and stores the fake's valid token and an empty environment.
 */
#include "core/drovane/client_world.h"

#include "config/api_endpoints.h"
#include "core/database/database_manager.h"
#include "core/drovane/fbr_drovane.h"
#include "utils/frozen_path.h"

namespace quorvex::test {

ClientWorld& client_world() {
    // The world is allocated once and never deleted, so its folder and fake server outlive every
    // test and any static that still holds on to them.
    static ClientWorld* const world = [] {
        auto* made = new ClientWorld();
        utils::frozen_path::set_app_path(made->app.path());
        made->fake.write_endpoints_file(made->app.path(), ClientWorld::TIMEOUT);
        // The file must be reloaded before fbr_api() is first called, because the client takes its
        // time-out only once.
        config::api_endpoints::reload_installation_file();
        drovane::fbr_api();  // reads the short time-out of the file just written
        return made;
    }();
    return *world;
}

// A test may have replaced the endpoints file or the settings, so both are written again even
// though the world already exists.
void reset_client_world() {
    ClientWorld& world = client_world();
    world.fake.reset();
    world.fake.write_endpoints_file(world.app.path(), ClientWorld::TIMEOUT);
    config::api_endpoints::reload_installation_file();
    database::db().save_setting("auth_token", world.fake.valid_token());
    database::db().save_setting("environment", "");
}

}  // namespace quorvex::test
