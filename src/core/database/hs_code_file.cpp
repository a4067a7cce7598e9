// Loading the HS-code file into hs_codes at every seeding.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "config/settings.h"
#include "core/database/database_manager.h"
#include "core/database/hs_code_file.h"
#include "core/database/sqlite_statement.h"
#include "utils/frozen_path.h"
#include "utils/log.h"
#include "utils/unicode_text.h"

namespace quorvex::database {
namespace fs = std::filesystem;
namespace {

std::string read_file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    const std::streamoff size = in.tellg();
    if (size < 0) throw std::runtime_error("cannot read " + path.string());
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) throw std::runtime_error("cannot read " + path.string());
    return text;
}

// Codes, descriptions and units are stored as they stand; a number lands in its text form through
// the text columns. The texts live in `rows` until the statement is reset.
void bind_value(internal::Statement& insert, int index, const internal::FileValue& value) {
    using Kind = internal::FileValue::Kind;
    switch (value.kind) {
        case Kind::Absent: insert.bind_static(index, std::string_view()); break;
        case Kind::Text: insert.bind_static(index, value.text); break;
        case Kind::Boolean: insert.bind(index, std::int64_t{value.truth ? 1 : 0}); break;
        case Kind::Integer: insert.bind(index, value.integer); break;
        case Kind::Unsigned:
            if (value.unsigned_ <= static_cast<std::uint64_t>(INT64_MAX)) {
                insert.bind(index, static_cast<std::int64_t>(value.unsigned_));
            } else {
                insert.bind(index, static_cast<double>(value.unsigned_));
            }
            break;
        case Kind::Real: insert.bind(index, value.real); break;
        case Kind::Null: insert.bind_null(index); break;
        case Kind::List:
        case Kind::Object: throw std::runtime_error("a code, description or unit is a list or an object, not text");
    }
}

}  // namespace

void DatabaseManager::_load_hs_codes_from_file() {
    const fs::path path = utils::frozen_path::get_resource_path(config::settings::HS_JSON_FILE);
    std::error_code missing;
    if (!fs::exists(path, missing)) return;
    try {
        std::string text = read_file_text(path);
        std::string_view content(text);
        if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
        if (!unicode::is_valid_utf8(content)) throw std::runtime_error("the file is not valid UTF-8");
        // Rows go to the table while the file is walked. A row that cannot be stored ends the
        // writing; those before it stay, unless the walk fails later on: then nothing is kept, as
        // when the whole file is walked before the first row is written.
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        internal::WriteTransaction transaction(handle);
        internal::Statement insert(handle, "INSERT OR REPLACE INTO hs_codes (code, description, uom) VALUES (?, ?, ?)");
        std::optional<std::string> write_failure;
        const std::size_t count = internal::walk_hs_rows(content, [&](internal::HsFileRow&& row) {
            if (write_failure) return;
            try {
                bind_value(insert, 1, row.code);
                bind_value(insert, 2, row.description);
                bind_value(insert, 3, row.uom);
                insert.run();
                insert.reset();
            } catch (const std::exception& error) {
                insert.reset();  // drop bindings into the row that goes away
                write_failure = error.what();
            }
        });
        if (count == 0) return;
        if (write_failure) {
            try {
                transaction.commit();
            } catch (const std::exception&) {
            }
            throw std::runtime_error(*write_failure);
        }
        transaction.commit();
        log::info("Loaded " + std::to_string(count) + " HS code entries from file");
    } catch (const std::exception& error) {
        log::error(std::string("Failed to load HS codes from file: ") + error.what());
    }
}

}  // namespace quorvex::database
