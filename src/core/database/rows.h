#pragma once
// The records the local data store hands out. Each row record is one table row with its members in
// the column order of the table and named after the columns; callers may rely on that order.
// A column that may hold null is a std::optional; NOT NULL and key columns are plain values.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvex::database {

// settings (key, value)
struct SettingRow {
    std::string key;
    std::optional<std::string> value;
};

// users
struct UserRow {
    std::int64_t id = 0;
    std::string username;
    std::string password_hash;
    std::optional<std::string> full_name;
    std::optional<std::string> email;
    std::optional<std::string> role;
    std::optional<std::int64_t> branch_id;
    std::optional<std::int64_t> is_active;   // 1 active, 0 deactivated
    std::optional<std::string> created_at;
    std::optional<std::string> last_login;  // null before the first sign-in
};

// branches
struct BranchRow {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> address;
    std::optional<std::string> pos_id;
    std::optional<std::int64_t> is_active;
    std::optional<std::string> created_at;
    std::optional<std::string> phone;
    std::optional<std::string> email;
};

// buyers
struct BuyerRow {
    std::int64_t id = 0;
    std::optional<std::string> ntn;
    std::optional<std::string> name;
    std::optional<std::string> province;
    std::optional<std::string> type;  // "Registered" or "Unregistered"
    std::optional<std::int64_t> is_mapped;
    std::optional<std::string> email;
    std::optional<std::string> website;
    std::optional<std::string> phone;
    std::optional<std::string> address;
    std::optional<std::string> cnic;
    std::optional<std::int64_t> verified;
    std::optional<std::string> verified_date;
    std::optional<std::string> verification_response;  // JSON text
    std::optional<std::int64_t> branch_id;
};

// history
struct HistoryRow {
    std::int64_t id = 0;
    std::optional<std::string> timestamp;
    std::optional<std::string> ref_no;
    std::optional<std::string> fbr_no;
    std::optional<std::string> buyer;
    std::optional<double> total_amt;
    std::optional<std::string> status;  // "SUCCESS", "FAILED" or "DRAFT"
    std::optional<std::string> json_response;  // JSON text
    std::optional<std::string> items_json;     // JSON text
    std::optional<std::string> po_number;
    std::optional<std::string> custom_note;
    std::optional<std::int64_t> branch_id;
    std::optional<std::int64_t> user_id;
    std::optional<std::string> tax_period;  // YYYYMM
    std::optional<std::string> scenario_id;
    std::optional<std::string> invoice_type;
};

// hs_codes
struct HsCodeRow {
    std::string code;
    std::optional<std::string> description;
    std::optional<std::string> uom;
};

// (code, description) of an HS-code search or of the sub-codes of a heading
struct HsCodeMatch {
    std::string code;
    std::optional<std::string> description;
};

// (chapter, desc) of the chapter list
struct HsChapterRow {
    std::optional<std::string> chapter;
    std::optional<std::string> desc;
};

// provinces
struct ProvinceRow {
    std::int64_t id = 0;
    std::optional<std::int64_t> code;
    std::optional<std::string> name;
};

// uom_codes
struct UomRow {
    std::int64_t id = 0;
    std::optional<std::int64_t> uom_id;
    std::optional<std::string> description;
};

// product_barcodes without its last column, created_at
struct ProductBarcodeRow {
    std::int64_t id = 0;
    std::string barcode;
    std::optional<std::string> hs_code;
    std::optional<std::string> description;
    std::optional<double> price;
    std::optional<std::string> uom;
};

// audit_logs
struct AuditRow {
    std::int64_t id = 0;
    std::string timestamp;
    std::optional<std::int64_t> user_id;
    std::optional<std::string> username;
    std::string action;
    std::optional<std::string> table_name;
    std::optional<std::int64_t> record_id;
    std::optional<std::string> old_value;
    std::optional<std::string> new_value;
    std::optional<std::string> ip_address;
    std::optional<std::string> details;
};

// The counts and the sales total of the admin tab, in this order.
struct StoreStats {
    std::int64_t success_invoices = 0;
    std::int64_t failed_invoices = 0;
    std::int64_t draft_invoices = 0;
    std::int64_t total_invoices = 0;  // the sum of the three above
    std::int64_t total_buyers = 0;
    std::int64_t active_users = 0;
    double total_sales = 0.0;  // sum of total_amt of the "SUCCESS" rows
    std::int64_t hs_codes_count = 0;
};

// The successful invoices of one day.
struct DailyStats {
    std::string date;  // "%Y-%m-%d"
    std::int64_t invoices = 0;
    double total_sales = 0.0;
};

// One data row of a barcode CSV file: the header names (stripped, lower case) to the cells. The
// import reads barcode, hs_code, description, price and uom, and ignores other keys.
using BarcodeCsvRow = std::map<std::string, std::string, std::less<>>;

// The outcome of a barcode import: one text per failed row, in row order.
struct BarcodeImportResult {
    std::int64_t succeeded = 0;
    std::int64_t failed = 0;
    std::vector<std::string> errors;
};

}  // namespace quorvex::database
