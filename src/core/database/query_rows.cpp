/*
 * Builds SELECT text from the column lists and turns the statement's current row into row records
 * by column position. Each reader's indexes follow the order of its matching column list. Calls to
 * text mark columns that are read as required, and the optional readers mark nullable ones.
 */
#include "core/database/query_rows.h"

namespace quorvex::database::internal {

// No space is added before `rest`, so it must begin with one: select_from("id", "t", " ORDER BY
// id") gives "SELECT id FROM t ORDER BY id".
std::string select_from(std::string_view columns, std::string_view table, std::string_view rest) {
    std::string sql = "SELECT ";
    sql += columns;
    sql += " FROM ";
    sql += table;
    sql += rest;
    return sql;
}

UserRow read_user(const Statement& row) {
    return UserRow{row.int64(0),          row.text(1),          row.text(2),          row.optional_text(3),
                   row.optional_text(4),  row.optional_text(5), row.optional_int64(6), row.optional_int64(7),
                   row.optional_text(8),  row.optional_text(9)};
}

HistoryRow read_history(const Statement& row) {
    return HistoryRow{row.int64(0),          row.optional_text(1),  row.optional_text(2),   row.optional_text(3),
                      row.optional_text(4),  row.optional_real(5),  row.optional_text(6),   row.optional_text(7),
                      row.optional_text(8),  row.optional_text(9),  row.optional_text(10),  row.optional_int64(11),
                      row.optional_int64(12), row.optional_text(13), row.optional_text(14), row.optional_text(15)};
}

AuditRow read_audit(const Statement& row) {
    return AuditRow{row.int64(0),          row.text(1),          row.optional_int64(2), row.optional_text(3),
                    row.text(4),           row.optional_text(5), row.optional_int64(6), row.optional_text(7),
                    row.optional_text(8),  row.optional_text(9), row.optional_text(10)};
}

BuyerRow read_buyer(const Statement& row) {
    return BuyerRow{row.int64(0),          row.optional_text(1),   row.optional_text(2),  row.optional_text(3),
                    row.optional_text(4),  row.optional_int64(5),  row.optional_text(6),  row.optional_text(7),
                    row.optional_text(8),  row.optional_text(9),   row.optional_text(10), row.optional_int64(11),
                    row.optional_text(12), row.optional_text(13),  row.optional_int64(14)};
}

ProductBarcodeRow read_barcode(const Statement& row) {
    // The id and barcode are required. The HS code, description and uom may be null, and price is
    // read as a nullable real.
    return ProductBarcodeRow{row.int64(0),         row.text(1),          row.optional_text(2),
                             row.optional_text(3), row.optional_real(4), row.optional_text(5)};
}

// Example: "abc" gives "%abc%"; empty text gives "%%", which matches every non-null value.
std::string contains_pattern(std::string_view text) {
    std::string pattern;
    pattern.reserve(text.size() + 2);
    pattern += '%';
    pattern += text;
    pattern += '%';
    return pattern;
}

}  // namespace quorvex::database::internal
