// Product barcodes: a barcode maps to the HS code, description, price and unit it is invoiced
// with. The barcode column is unique; a second mapping of one barcode throws IntegrityError.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/database/barcode_fields.h"
#include "core/database/database_manager.h"
#include "core/database/local_time.h"
#include "core/database/query_rows.h"
#include "core/database/sqlite_statement.h"
#include "utils/log.h"

namespace quorvex::database {
namespace {

using internal::Statement;

// Used by the CSV import when a row's uom is missing or empty.
constexpr std::string_view kDefaultUom = "Numbers, pieces, units";

std::vector<ProductBarcodeRow> read_all(Statement& select) {
    std::vector<ProductBarcodeRow> rows;
    while (select.step()) rows.push_back(internal::read_barcode(select));
    return rows;
}

// The row's value for `key`, stripped; "" when the key is absent.
std::string field(const BarcodeCsvRow& row, std::string_view key) {
    const auto found = row.find(key);
    return found == row.end() ? std::string() : internal::strip_text(found->second);
}

// Row numbers are 1-based positions in the imported rows: "Row 3", or "Row 3 (barcode 123)" with
// the second overload.
std::string row_label(std::size_t row_number) { return "Row " + std::to_string(row_number); }

std::string row_label(std::size_t row_number, const std::string& barcode) {
    return row_label(row_number) + " (barcode " + barcode + ")";
}

}  // namespace

std::int64_t DatabaseManager::add_product_barcode(std::string_view barcode, std::string_view hs_code,
                                                  std::string_view description, double price, std::string_view uom) {
    // The timestamp is taken before the lock, so it is not computed while the lock is held.
    const std::string created_at = internal::local_timestamp();
    std::int64_t id = 0;
    {
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        internal::WriteTransaction transaction(handle);
        Statement insert(handle,
                         "INSERT INTO product_barcodes (barcode, hs_code, description, price, uom, created_at) "
                         "VALUES (?,?,?,?,?,?)");
        insert.bind_all(barcode, hs_code, description, price, uom, created_at).run();
        // The rowid is read under the same lock and transaction, so no other insert through this
        // connection can fall between the insert and the read. A duplicate barcode throws from
        // run() before this point, and commit is never reached.
        id = sqlite3_last_insert_rowid(handle);
        transaction.commit();
    }
    // Logging happens after the lock is released.
    log::info("Product barcode added: " + std::string(barcode) + " -> " + std::string(hs_code) +
              " (ID: " + std::to_string(id) + ")");
    return id;
}

void DatabaseManager::update_product_barcode(std::int64_t id, std::string_view barcode, std::string_view hs_code,
                                             std::string_view description, double price, std::string_view uom) {
    {
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        internal::WriteTransaction transaction(handle);
        Statement update(handle,
                         "UPDATE product_barcodes SET barcode=?, hs_code=?, description=?, price=?, uom=? WHERE id=?");
        // An unknown id changes nothing and raises no error here. created_at is left as it was.
        update.bind_all(barcode, hs_code, description, price, uom, id).run();
        transaction.commit();
    }
    log::info("Product barcode updated: ID " + std::to_string(id));
}

void DatabaseManager::delete_product_barcode(std::int64_t id) {
    {
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        internal::WriteTransaction transaction(handle);
        Statement remove(handle, "DELETE FROM product_barcodes WHERE id=?");
        // Deleting an id that does not exist is not an error.
        remove.bind(1, id).run();
        transaction.commit();
    }
    log::info("Product barcode deleted: ID " + std::to_string(id));
}

// Because barcode is unique, at most one row matches.
std::optional<ProductBarcodeRow> DatabaseManager::get_product_barcode(std::string_view barcode) {
    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(), internal::select_from(internal::kBarcodeColumns, "product_barcodes",
                                                           " WHERE barcode=?"));
    select.bind(1, barcode);
    if (!select.step()) return std::nullopt;
    return internal::read_barcode(select);
}

std::vector<ProductBarcodeRow> DatabaseManager::get_all_product_barcodes() {
    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(), internal::select_from(internal::kBarcodeColumns, "product_barcodes",
                                                           " ORDER BY description"));
    return read_all(select);
}

std::vector<ProductBarcodeRow> DatabaseManager::search_product_barcodes(std::string_view query) {
    // The one pattern is bound to all three columns. Results are capped at 200 and ordered by
    // description.
    const std::string pattern = internal::contains_pattern(query);
    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(),
                     internal::select_from(internal::kBarcodeColumns, "product_barcodes",
                                           " WHERE barcode LIKE ? OR hs_code LIKE ? OR description LIKE ? "
                                           "ORDER BY description LIMIT 200"));
    select.bind_all(pattern, pattern, pattern);
    return read_all(select);
}

BarcodeImportResult DatabaseManager::import_product_barcodes_csv(const std::vector<BarcodeCsvRow>& rows) {
    std::vector<std::pair<std::size_t, std::string>> failures;  // (row number, message)
    // Rows written in the open transaction: saved only once it commits.
    std::vector<std::pair<std::size_t, std::string>> pending;  // (row number, barcode)
    {
        // Held from the first write to the commit: no other thread's commit falls between the rows.
        std::lock_guard guard(conn_lock_);
        sqlite3* handle = conn_.handle();
        std::optional<internal::WriteTransaction> transaction;
        transaction.emplace(handle);
        // The subquery finds the id of an existing row with the same barcode, so a known barcode
        // keeps its id while the whole row, created_at included, is replaced. A new barcode gets a
        // null id and therefore a new rowid. The barcode is bound twice for this reason.
        Statement upsert(handle,
                         "INSERT OR REPLACE INTO product_barcodes (id, barcode, hs_code, description, price, uom, "
                         "created_at) VALUES ( (SELECT id FROM product_barcodes WHERE barcode = ?), ?, ?, ?, ?, ?, ? )");
        for (std::size_t index = 0; index < rows.size(); ++index) {
            const std::size_t row_number = index + 1;
            const BarcodeCsvRow& row = rows[index];
            const std::string barcode = field(row, "barcode");
            const std::string hs_code = field(row, "hs_code");
            const std::string description = field(row, "description");
            // The barcode is checked after stripping, so a value of only spaces counts as missing.
            if (barcode.empty()) {
                failures.emplace_back(row_number, row_label(row_number) + ": missing barcode, skipped");
                continue;
            }
            const std::string price_text = field(row, "price");
            // An empty price is stored as 0; any other text must parse as a number, or the row is
            // reported and skipped.
            const std::optional<double> price = price_text.empty() ? 0.0 : internal::read_price(price_text);
            if (!price) {
                failures.emplace_back(row_number, row_label(row_number, barcode) + ": price is not a number: " + price_text);
                continue;
            }
            const auto uom_value = row.find("uom");
            // Emptiness is checked before stripping: a uom of only spaces passes the check and is
            // stored as empty text rather than the default.
            const std::string uom = uom_value == row.end() || uom_value->second.empty()
                                        ? std::string(kDefaultUom)
                                        : internal::strip_text(uom_value->second);
            try {
                upsert.bind_all(barcode, barcode, hs_code, description, *price, uom, internal::local_timestamp()).run();
                // Resetting after each run lets the statement be bound again for the next row. The
                // catch resets too, so a failed row does not block later ones.
                upsert.reset();
                pending.emplace_back(row_number, barcode);
            } catch (const DatabaseError& error) {
                upsert.reset();
                failures.emplace_back(row_number, row_label(row_number, barcode) + ": " + error.what());
                // Autocommit being back on means no transaction is open any more. Rows that failed
                // without a rollback, such as constraint errors, keep the earlier rows pending.
                if (sqlite3_get_autocommit(handle)) {
                    // SQLite rolled the whole transaction back on its own (disk, lock or memory
                    // trouble): the rows written before this one are gone, and say so.
                    for (const auto& [lost_number, lost_barcode] : pending) {
                        failures.emplace_back(lost_number, row_label(lost_number, lost_barcode) +
                                                               ": not saved, the import was rolled back after row " +
                                                               std::to_string(row_number) + " failed");
                    }
                    pending.clear();
                    // The old transaction object is destroyed before the new one is begun, and
                    // later rows go into the new one.
                    transaction.reset();
                    transaction.emplace(handle);
                }
            }
        }
        // This commit covers only the rows since the last restart, which are exactly the ones left
        // in pending.
        transaction->commit();
    }

    // Lost-row messages are appended after the failure that caused them. A stable sort by row
    // number restores file order and keeps messages with equal row numbers in the order they were
    // added.
    std::stable_sort(failures.begin(), failures.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    BarcodeImportResult result;
    // When the loop completes, each row is counted once: either in pending as saved, or in
    // failures.
    result.succeeded = static_cast<std::int64_t>(pending.size());
    result.failed = static_cast<std::int64_t>(failures.size());
    result.errors.reserve(failures.size());
    for (auto& failure : failures) result.errors.push_back(std::move(failure.second));
    log::info("Barcode CSV import: " + std::to_string(result.succeeded) + " succeeded, " +
              std::to_string(result.failed) + " failed");
    return result;
}

}  // namespace quorvex::database
