// Loading the HS-code file into hs_codes at every seeding.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "config/settings.h"
#include "core/database/database_manager.h"
#include "core/database/hs_code_file.h"
#include "core/database/sqlite_statement.h"
#include "core/database/utf8_text.h"
#include "utils/frozen_path.h"
#include "utils/log.h"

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
// the text columns.
void bind_value(internal::Statement& insert, int index, const json::Value* value) {
    if (!value) {
        insert.bind_static(index, std::string_view());
        return;
    }
    switch (value->type()) {
        case json::Value::value_t::string: insert.bind_static(index, value->get_ref<const std::string&>()); break;
        case json::Value::value_t::boolean: insert.bind(index, std::int64_t{value->get<bool>() ? 1 : 0}); break;
        case json::Value::value_t::number_integer: insert.bind(index, value->get<std::int64_t>()); break;
        case json::Value::value_t::number_unsigned: {
            const auto number = value->get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(INT64_MAX)) {
                insert.bind(index, static_cast<std::int64_t>(number));
            } else {
                insert.bind(index, static_cast<double>(number));
            }
            break;
        }
        case json::Value::value_t::number_float: insert.bind(index, value->get<double>()); break;
        case json::Value::value_t::null: insert.bind_null(index); break;
        default: throw std::runtime_error("a code, description or unit is a list or an object, not text");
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
        if (!internal::is_valid_utf8(content)) throw std::runtime_error("the file is not valid UTF-8");
        const json::Value document = json::loads(content);
        const auto rows = internal::collect_hs_rows(document);
        if (rows.empty()) return;

        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        internal::WriteTransaction transaction(handle);
        try {
            internal::Statement insert(handle, "INSERT OR REPLACE INTO hs_codes (code, description, uom) VALUES (?, ?, ?)");
            for (const auto& row : rows) {
                bind_value(insert, 1, row.code);
                if (row.derived_description) {
                    insert.bind_static(2, *row.derived_description);
                } else {
                    bind_value(insert, 2, row.description);
                }
                bind_value(insert, 3, row.uom);
                insert.run();
                insert.reset();
            }
        } catch (...) {
            // The rows written before the failing one are kept, as a later commit would keep them.
            try {
                transaction.commit();
            } catch (const std::exception&) {
            }
            throw;
        }
        transaction.commit();
        log::info("Loaded " + std::to_string(rows.size()) + " HS code entries from file");
    } catch (const std::exception& error) {
        log::error(std::string("Failed to load HS codes from file: ") + error.what());
    }
}

}  // namespace quorvex::database
