#pragma once
// Checks of one invoice line and of a whole invoice, collecting every fault.
//
// The records are the authority's JSON objects (InvoiceItem, InvoicePayload). A line is read by its
// first key that holds a value that is not empty (null, false, 0, "", [] and {} are empty):
//   HS code      hsCode, hs_code, hs                     (missing: "")
//   quantity     quantity, qty                           (missing: 0)
//   description  productDescription, description, desc   (missing: "")
// so the composer's item-row seeds (hs, qty, desc) are validated as well. Other keys are not read.
// The payload check reads invoiceType, invoiceDate, sellerNTNCNIC, sellerBusinessName, buyerNTNCNIC,
// buyerRegistrationType, buyerBusinessName, invoiceRefNo and items; it does not check the scenario id.
//
// Bad content is answered in the result. A value of the wrong kind is a programming error of the
// caller and throws std::invalid_argument naming the field: `item` or `payload` that is not a record;
// an HS code, date, invoice type, reference or business name that is not text; a seller or buyer
// number or a description that is neither empty nor text; items that are neither empty nor a list of
// records. No state, no logging; any thread.

#include <nlohmann/json.hpp>

#include "utils/validators/check_results.h"
#include "validators_export.h"

namespace quorvex::validators {

// Messages "HS Code: ...", "Quantity: ...", "Description: Product description is required", in this
// order.
VALIDATORS_EXPORT CheckListResult validate_invoice_item(const nlohmann::ordered_json& item);

// Messages "Invoice Type: ...", "Invoice Date: ...", "Seller NTN: ...", "Seller Name: Required",
// "Buyer NTN/CNIC: ...", "Buyer Name: Required", "Invoice Reference: ...", then "Items: At least one
// item is required" or, per faulty line n (counted from 1), "Item n - " and each of its messages.
VALIDATORS_EXPORT CheckListResult validate_invoice_payload(const nlohmann::ordered_json& payload);

}  // namespace quorvex::validators
