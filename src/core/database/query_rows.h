#pragma once
// Reading the store's rows from statements, and the column lists that select them (internal to the
// library). Each list names the columns in the order of the row record, so a file whose tables
// carry extra columns still reads correctly.

#include <string>
#include <string_view>

#include "core/database/rows.h"
#include "core/database/sqlite_statement.h"

namespace quorvex::database::internal {

inline constexpr std::string_view kUserColumns =
    "id, username, password_hash, full_name, email, role, branch_id, is_active, created_at, last_login";

inline constexpr std::string_view kHistoryColumns =
    "id, timestamp, ref_no, fbr_no, buyer, total_amt, status, json_response, items_json, po_number, custom_note, "
    "branch_id, user_id, tax_period, scenario_id, invoice_type";

inline constexpr std::string_view kAuditColumns =
    "id, timestamp, user_id, username, action, table_name, record_id, old_value, new_value, ip_address, details";

// Every buyer column as stored.
inline constexpr std::string_view kBuyerRawColumns =
    "id, ntn, name, province, type, is_mapped, email, website, phone, address, cnic, verified, verified_date, "
    "verification_response, branch_id";

// The list form: a null cnic reads "", a null verified 0 and a null branch_id 1.
inline constexpr std::string_view kBuyerListColumns =
    "id, ntn, name, province, type, is_mapped, email, website, phone, address, COALESCE(cnic, '') as cnic, "
    "COALESCE(verified, 0) as verified, verified_date, verification_response, COALESCE(branch_id, 1) as branch_id";

inline constexpr std::string_view kBarcodeColumns = "id, barcode, hs_code, description, price, uom";

// "SELECT <columns> FROM <table>" followed by `rest`.
std::string select_from(std::string_view columns, std::string_view table, std::string_view rest = {});

UserRow read_user(const Statement& row);
HistoryRow read_history(const Statement& row);
AuditRow read_audit(const Statement& row);
BuyerRow read_buyer(const Statement& row);
ProductBarcodeRow read_barcode(const Statement& row);

// "%" + text + "%", the pattern of a containment search.
std::string contains_pattern(std::string_view text);

}  // namespace quorvex::database::internal
