// The authority's reference lists: provinces, units of measure and HS codes, saved from the
// records its reference endpoints send and read back for the main window.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/database/database_manager.h"
#include "core/database/sqlite_statement.h"
#include "utils/log.h"

namespace quorvex::database {
namespace {

using internal::Statement;

// Throws before any lock is taken or any write is made. The returned reference points into `list`,
// so `list` must outlive its use.
const json::Value::array_t& records_of(const json::Value& list, const char* what) {
    if (!list.is_array()) throw std::invalid_argument(std::string(what) + " to save are not a JSON list");
    return list.get_ref<const json::Value::array_t&>();
}

const json::Value& require_record(const json::Value& record, const char* what) {
    // Returns the record unchanged so the check can be used inline; anything other than an object
    // throws.
    if (!record.is_object()) throw std::invalid_argument(std::string(what) + " is not a JSON object");
    return record;
}

// The member when it is present and not null, false, 0, "", [] or {}; such a record is skipped.
const json::Value* given_member(const json::Value& record, const char* name) {
    const auto found = record.find(name);
    if (found == record.end()) return nullptr;
    const json::Value& value = *found;
    switch (value.type()) {
        case json::Value::value_t::null: return nullptr;
        case json::Value::value_t::boolean: return value.get<bool>() ? &value : nullptr;
        case json::Value::value_t::number_integer: return value.get<std::int64_t>() != 0 ? &value : nullptr;
        case json::Value::value_t::number_unsigned: return value.get<std::uint64_t>() != 0 ? &value : nullptr;
        case json::Value::value_t::number_float: return value.get<double>() != 0.0 ? &value : nullptr;
        // empty() answers false for every text, "" included.
        case json::Value::value_t::string: return value.get_ref<const std::string&>().empty() ? nullptr : &value;
        case json::Value::value_t::array:
        case json::Value::value_t::object: return value.empty() ? nullptr : &value;
        // Any other JSON type counts as given.
        default: return &value;
    }
}

// Values are stored as received; the columns' affinity decides how they read back.
void bind_received(Statement& statement, int index, const json::Value& value) {
    switch (value.type()) {
        case json::Value::value_t::string:
            statement.bind(index, std::string_view(value.get_ref<const std::string&>()));
            break;
        // Booleans are stored as 1 or 0.
        case json::Value::value_t::boolean: statement.bind(index, std::int64_t{value.get<bool>() ? 1 : 0}); break;
        case json::Value::value_t::number_integer: statement.bind(index, value.get<std::int64_t>()); break;
        case json::Value::value_t::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            // Unsigned values above INT64_MAX are bound as doubles, which keep only about 53 bits.
            // Example: 2^63 becomes 9.223372036854775808e18.
            if (number <= static_cast<std::uint64_t>(INT64_MAX)) {
                statement.bind(index, static_cast<std::int64_t>(number));
            } else {
                statement.bind(index, static_cast<double>(number));
            }
            break;
        }
        case json::Value::value_t::number_float: statement.bind(index, value.get<double>()); break;
        // A non-empty list or object passes given_member and reaches this point. The throw comes
        // before the caller's commit, so that transaction is never committed.
        default: throw DatabaseError("A reference value is a list or an object, which cannot be stored");
    }
}

// Empties `table` and inserts the (first, second) values of every record that has both, in one
// transaction: a reader never sees the emptied table, and a failure leaves the old rows.
void replace_list(sqlite3* handle, const json::Value::array_t& records, const char* table, const char* insert_sql,
                  const char* first_key, const char* second_key, const char* what) {
    internal::WriteTransaction transaction(handle);
    // The delete runs inside the transaction, so by the rule above a later failure leaves the old
    // rows in place.
    internal::exec(handle, (std::string("DELETE FROM ") + table).c_str());
    Statement insert(handle, insert_sql);
    for (const json::Value& record : records) {
        // A record that is not an object throws partway through, after the delete and before the
        // commit.
        require_record(record, what);
        const json::Value* first = given_member(record, first_key);
        const json::Value* second = given_member(record, second_key);
        // A record lacking either member is skipped silently, but it still counts toward the
        // caller's logged total.
        if (!first || !second) continue;
        bind_received(insert, 1, *first);
        bind_received(insert, 2, *second);
        insert.run();
        insert.reset();
    }
    transaction.commit();
}

}  // namespace

std::vector<ProvinceRow> DatabaseManager::get_provinces() {
    std::lock_guard guard(conn_lock_);
    // Rows are ordered by province name; the code and name are read as nullable.
    Statement select(conn_.handle(), "SELECT id, code, name FROM provinces ORDER BY name");
    std::vector<ProvinceRow> rows;
    while (select.step()) rows.push_back(ProvinceRow{select.int64(0), select.optional_int64(1), select.optional_text(2)});
    return rows;
}

void DatabaseManager::save_provinces(const json::Value& list) {
    const auto& records = records_of(list, "Provinces");
    {
        std::lock_guard guard(conn_lock_);
        replace_list(conn_.handle(), records, "provinces", "INSERT INTO provinces (code, name) VALUES (?, ?)",
                     "stateProvinceCode", "stateProvinceDesc", "A province record");
    }
    // The logged count is of records received, including any that were skipped.
    log::info("Saved " + std::to_string(records.size()) + " provinces");
}

std::vector<UomRow> DatabaseManager::get_uom_codes() {
    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(), "SELECT id, uom_id, description FROM uom_codes ORDER BY description");
    std::vector<UomRow> rows;
    while (select.step()) rows.push_back(UomRow{select.int64(0), select.optional_int64(1), select.optional_text(2)});
    return rows;
}

void DatabaseManager::save_uom_codes(const json::Value& list) {
    const auto& records = records_of(list, "UOM codes");
    {
        std::lock_guard guard(conn_lock_);
        // UOM records carry their id under "uoM_ID" and their text under "description".
        replace_list(conn_.handle(), records, "uom_codes", "INSERT INTO uom_codes (uom_id, description) VALUES (?, ?)",
                     "uoM_ID", "description", "A UOM record");
    }
    log::info("Saved " + std::to_string(records.size()) + " UOM codes");
}

// Unlike provinces and UOM codes, the table is not emptied first; each code is added or replaced
// in place. Returns the number of records that had both members, and zero opens no transaction at
// all.
int DatabaseManager::save_hs_codes(const json::Value& list) {
    const auto& records = records_of(list, "HS codes");
    // Gathered first: a record that is not an object fails the call before anything is written.
    std::vector<std::pair<const json::Value*, const json::Value*>> codes;
    codes.reserve(records.size());
    for (const json::Value& record : records) {
        require_record(record, "An HS code record");
        const json::Value* code = given_member(record, "hS_CODE");
        const json::Value* description = given_member(record, "description");
        if (code && description) codes.emplace_back(code, description);
    }
    if (codes.empty()) return 0;
    {
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        internal::WriteTransaction transaction(handle);
        Statement insert(handle, "INSERT OR REPLACE INTO hs_codes (code, description, uom) VALUES (?, ?, ?)");
        for (const auto& [code, description] : codes) {
            bind_received(insert, 1, *code);
            bind_received(insert, 2, *description);
            // uom is bound from an empty view for every record.
            insert.bind(3, std::string_view());
            insert.run();
            insert.reset();
        }
        transaction.commit();
    }
    log::info("Saved " + std::to_string(codes.size()) + " HS codes");
    return static_cast<int>(codes.size());
}

}  // namespace quorvex::database
