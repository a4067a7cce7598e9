#pragma once
// The authority calls of the invoice road, each on a short-lived detached thread that is never
// joined. The thread gets the finished payload and touches no widget; its result comes back on the
// GUI thread through the poster, inside the guard, and is dropped when the poster's context (the
// composer) no longer exists.
//
// Called on the GUI thread. The handlers run on the GUI thread.

#include <functional>
#include <string>

#include "core/drovane/results.h"
#include "gui/post.h"
#include "utils/json_text.h"

namespace quorvex::gui {

using InvoiceResultHandler = std::function<void(const drovane::InvoiceApiResult&)>;
using WorkerErrorHandler = std::function<void(const std::string& error)>;

// Logs "Submitting payload: " with the payload indented by 2 (INFO), posts it with post_invoice and
// hands the result to on_result. When the worker itself fails (or cannot be started), the error is
// logged as "Submit error: " and handed to on_error instead.
void start_submission(const ResultPoster& poster, json::Value payload, InvoiceResultHandler on_result,
                      WorkerErrorHandler on_error);

// Has the payload validated with validate_invoice and hands the result to on_result. A failure of
// the worker itself is only logged.
void start_validation(const ResultPoster& poster, json::Value payload, InvoiceResultHandler on_result);

}  // namespace quorvex::gui
