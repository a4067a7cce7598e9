#pragma once
// What an answer of the client means for the invoice: accepted, rejected by the authority, or a call
// that failed. Stateless; any thread.
//
// Accepted only when validationResponse.statusCode is "00" and every entry of invoiceStatuses has
// statusCode "00": a line rejected under an outer "00" is a rejection, with that line's error and
// code as the reason. A post answered HTTP 400 whose body carries a validationResponse is a
// rejection like any other.

#include <string>

#include "core/drovane/results.h"
#include "utils/json_text.h"

namespace quorvex::gui {

enum class SubmissionVerdict { Accepted, Rejected, Failed };

struct SubmissionOutcome {
    SubmissionVerdict verdict = SubmissionVerdict::Failed;
    std::string fbr_number;  // Accepted: the authority's invoiceNumber, "N/A" when it sent none
    // Rejected: the reason ("{table text} (Code: {code})" for a listed code); Failed: the error.
    std::string reason;
    json::Value response;  // Accepted and Rejected: the authority's whole answer (an object)
};

SubmissionOutcome classify_submission(const drovane::InvoiceApiResult& result);

enum class ValidationVerdict { Valid, Invalid, Failed };

struct ValidationOutcome {
    ValidationVerdict verdict = ValidationVerdict::Failed;
    // Valid: "Invoice data is valid!"; otherwise "Validation failed: " and the reason or error.
    std::string message;
    json::Value response;  // Valid and Invalid: the authority's whole answer
};

ValidationOutcome classify_validation(const drovane::InvoiceApiResult& result);

}  // namespace quorvex::gui
