/*
 * Runs the invoice post and the validation call on detached threads and hands the results back
 * through the poster. Each worker owns its payload, calls the client, and posts a closure holding
 * the moved result, so the handlers run on the GUI thread. start_submission also reports worker
 * failures through on_error, while start_validation only logs them.
 */
#include "gui/dashboard/submission.h"

#include <memory>
#include <thread>

#include "core/drovane/fbr_drovane.h"
#include "utils/indented_json.h"
#include "utils/log.h"

namespace quorvex::gui {

void start_submission(const ResultPoster& poster, json::Value payload, InvoiceResultHandler on_result,
                      WorkerErrorHandler on_error) {
    // Shared so that the handler survives a thread that could not be started.
    auto error_handler = std::make_shared<WorkerErrorHandler>(std::move(on_error));
    // The lambda owns the payload and on_result. error_handler is shared with the catch below,
    // which needs it when the thread never starts.
    auto work = [poster, payload = std::move(payload), on_result = std::move(on_result), error_handler]() mutable {
        try {
            log::info("Submitting payload: " + json::dumps_indented(payload, json::NonAscii::Escape));
            drovane::InvoiceApiResult result = drovane::fbr_api().post_invoice(payload);
            poster.post("submission result", [on_result = std::move(on_result), result = std::move(result)] {
                on_result(result);
            });
        } catch (const std::exception& error) {
            log::error(std::string("Submit error: ") + error.what());
            poster.post("submission error", [error_handler, text = std::string(error.what())] { (*error_handler)(text); });
        }
    };
    try {
        // When std::thread cannot start, it throws std::system_error. The error then reaches
        // on_error at once on the calling thread, not through the poster.
        std::thread(std::move(work)).detach();
    } catch (const std::exception& error) {
        log::error(std::string("Submit error: ") + error.what());
        (*error_handler)(error.what());
    }
}

void start_validation(const ResultPoster& poster, json::Value payload, InvoiceResultHandler on_result) {
    // Unlike start_submission, a thread that cannot be started is not caught here, so its
    // exception reaches the caller.
    std::thread([poster, payload = std::move(payload), on_result = std::move(on_result)]() mutable {
        try {
            drovane::InvoiceApiResult result = drovane::fbr_api().validate_invoice(payload);
            poster.post("validation result", [on_result = std::move(on_result), result = std::move(result)] {
                on_result(result);
            });
        } catch (const std::exception& error) {
            log::error(std::string("Validation worker error: ") + error.what());
        }
    }).detach();
}

}  // namespace quorvex::gui
