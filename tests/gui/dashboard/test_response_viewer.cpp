// The response viewer: what it reads out of an answer, what it shows, copies and exports.

#include <filesystem>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "config/api_endpoints.h"
#include "config/settings.h"
#include "gui/dialogs/response_facts.h"
#include "gui/dialogs/response_shortcuts.h"
#include "gui/dialogs/response_viewer.h"
#include "invoice_world.h"
#include "support/gui/qt_app.h"
#include "support/gui/stand_in_services.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace gui = quorvex::gui;
namespace json = quorvex::json;
using quorvex::test::DialogKind;
using quorvex::test::LogCapture;

namespace {

// An answer whose header has status "00" and an empty error while one listed invoice status
// carries error code 0046. The tests use it to show that an empty header error falls through to
// the line's code, that the shown text comes from the code table rather than the line's own
// "Provide rate.", and that a failure can still carry a "00" status.
const std::string kLineRejection =
    R"({"dated":"2025-05-13 13:10:00","validationResponse":{"statusCode":"00","status":"invalid","error":"",)"
    R"("invoiceStatuses":[{"itemSNo":"1","statusCode":"01","status":"Invalid","invoiceNo":null,)"
    R"("errorCode":"0046","error":"Provide rate."}]}})";

// Uses at(), so a code absent from the table throws std::out_of_range and fails the test, rather
// than comparing against an empty string.
std::string table_text(const std::string& code) { return quorvex::config::api_endpoints::FBR_ERROR_CODES().at(code); }

// The colour checks read the label palette's WindowText role, so they compare the colour the
// viewer put there.
QColor text_color(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// The fixture inherits the services, dialogs and desktop members that every viewer test reads,
// including the recorded dialog calls and the clipboard.
class Viewer : public ::testing::Test, protected quorvex::test::StandInServices {
protected:
    // A QApplication must exist before any widget is made, so this runs before each test body.
    void SetUp() override {
        quorvex::test::qt_app();
        quorvex::test::invoice_world();
    }
    // Viewers are opened without a parent, so nothing else owns them; deleting every top-level
    // ResponseViewer here keeps one test's windows from lasting into the next.
    void TearDown() override {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<gui::ResponseViewer*>(widget)) delete widget;
    }
    // An empty answer string becomes a default json::Value instead of being parsed; that is how
    // the empty-answer test reaches the viewer's no-data case, which shows "{}".
    gui::ResponseViewer* open(const std::string& answer, bool success = true, const QString& title = "Invoice Details",
                              const QString& message = "Shown by a test") {
        // The constructor's order is parent, services, title, message, answer, success flag.
        return new gui::ResponseViewer(nullptr, services, title, message,
                                       answer.empty() ? json::Value() : json::loads(answer), success);
    }
};

}  // namespace

// The top-level invoiceNumber wins over the one inside validationResponse ("A1" over "B2"). A null
// at either place gives "". The status code is read only from validationResponse.statusCode, and
// an empty object gives "".
TEST(ResponseFacts, InvoiceNumberAndStatusCode) {
    EXPECT_EQ(gui::extract_fbr_number(json::loads(R"({"invoiceNumber":"A1","validationResponse":{"invoiceNumber":"B2"}})")), "A1");
    EXPECT_EQ(gui::extract_fbr_number(json::loads(R"({"validationResponse":{"invoiceNumber":"B2"}})")), "B2");
    EXPECT_EQ(gui::extract_fbr_number(json::loads(R"({"invoiceNumber":null})")), "");
    EXPECT_EQ(gui::extract_fbr_number(json::loads(R"({"validationResponse":null})")), "");
    EXPECT_EQ(gui::extract_status_code(json::loads(R"({"validationResponse":{"statusCode":"01"}})")), "01");
    EXPECT_EQ(gui::extract_status_code(json::Value::object()), "");
}

// The header's non-empty error wins with an empty code. Otherwise a listed status's code is used,
// with the table's text for a known code (0046) and the line's own text for an unknown one (9999).
// A null header error counts as empty. No error, a non-object validationResponse or no
// validationResponse at all gives no info.
TEST(ResponseFacts, ErrorInfoPrefersTheHeaderAndNamesListedCodesByTheTable) {
    struct Case {
        const char* answer;
        // nullopt means no error information is expected.
        std::optional<std::pair<std::string, std::string>> expected;
    };
    const std::vector<Case> cases = {
        // The header's text wins; the statuses are then not read, so no code.
        {R"({"validationResponse":{"error":"Bad header","invoiceStatuses":[{"errorCode":"0046","error":"x"}]}})",
         std::pair<std::string, std::string>{"", "Bad header"}},
        {R"({"validationResponse":{"error":"","invoiceStatuses":[{"errorCode":"0046","error":"Provide rate."}]}})",
         std::pair<std::string, std::string>{"0046", table_text("0046")}},
        {R"({"validationResponse":{"error":null,"invoiceStatuses":[{"errorCode":"9999","error":"Odd line"}]}})",
         std::pair<std::string, std::string>{"9999", "Odd line"}},
        {R"({"validationResponse":{"statusCode":"00","error":"","invoiceStatuses":[]}})", std::nullopt},
        {R"({"validationResponse":"not an object"})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto info = gui::extract_error_info(json::loads(c.answer));
        // ASSERT first so that a missing value stops the case before it is dereferenced; streaming
        // the answer names the failing case.
        ASSERT_EQ(info.has_value(), c.expected.has_value()) << c.answer;
        if (info) {
            EXPECT_EQ(info->code, c.expected->first) << c.answer;
            EXPECT_EQ(info->message, c.expected->second) << c.answer;
        }
    }
}

// The name is "FBR_Response_<number>_<stamp>.json". Only ASCII letters, digits, '-' and '_' are
// kept, so "../../etc/pass wd" becomes "etcpasswd". When nothing is left, as with an empty string,
// "/../" or a name of only non-ASCII letters, "response" is used instead.
TEST(ResponseFacts, ExportNameKeepsOnlySafeCharacters) {
    EXPECT_EQ(gui::response_export_name("7000007DI1747119701593", "20250521_101010"),
              "FBR_Response_7000007DI1747119701593_20250521_101010.json");
    EXPECT_EQ(gui::response_export_name("../../etc/pass wd", "S"), "FBR_Response_etcpasswd_S.json");
    EXPECT_EQ(gui::response_export_name("A-1_b\\c:d*?\"<>|\n", "S"), "FBR_Response_A-1_bcd_S.json");
    EXPECT_EQ(gui::response_export_name("", "S"), "FBR_Response_response_S.json");
    EXPECT_EQ(gui::response_export_name("/../", "S"), "FBR_Response_response_S.json");
    EXPECT_EQ(gui::response_export_name("رسید", "S"), "FBR_Response_response_S.json");
}

// With no answer, the viewer creates no rows for number, status code or error: those accessors
// return nullptr. The timestamp row is always made. The logged flag is spelled "True".
TEST_F(Viewer, AnEmptyAnswerShowsOnlyTheBasics) {
    LogCapture log;
    auto* viewer = open("");
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Quorvex FBR Enterprise System - Invoice Details"));
    EXPECT_EQ(viewer->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(viewer->badge()->text(), QStringLiteral(" ✓ SUCCESS "));
    EXPECT_EQ(viewer->fbr_number_value(), nullptr);
    EXPECT_EQ(viewer->status_code_value(), nullptr);
    EXPECT_EQ(viewer->error_code_value(), nullptr);
    EXPECT_EQ(viewer->error_label(), nullptr);
    ASSERT_NE(viewer->timestamp_value(), nullptr);
    EXPECT_EQ(viewer->json_text()->toPlainText(), QStringLiteral("{}"));
    EXPECT_TRUE(viewer->json_text()->isReadOnly());
    EXPECT_TRUE(log.contains(quorvex::log::Level::Info, "ResponseViewer opened: Invoice Details (success=True)"));

    // Only the start and the end of the summary are checked, because the timestamp between them
    // changes with each run. A missing invoice number is written as "N/A".
    viewer->copy_summary_button()->click();
    const QString summary = desktop.clipboard_text();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("FBR Response Summary\n====================\nStatus: SUCCESS\n"
                                                  "FBR Invoice No: N/A\nTitle: Invoice Details\nMessage: Shown by a test\n"
                                                  "Timestamp: ")))
        << summary.toStdString();
    EXPECT_TRUE(summary.endsWith(QStringLiteral("\n\nResponse:\n{}\n"))) << summary.toStdString();
    EXPECT_EQ(dialogs.calls.back().title, QStringLiteral("Copied"));
    EXPECT_EQ(dialogs.calls.back().text, QStringLiteral("Summary copied to clipboard."));

    // Each queued file answer feeds one save dialog, and nullopt acts as Cancel. The later count
    // of two calls (the Copied box and the save dialog) shows that a cancelled export shows no
    // further box.
    dialogs.file_answers.push_back(std::nullopt);  // cancelled: nothing happens
    viewer->export_button()->click();
    const auto& save = dialogs.calls.back();
    ASSERT_EQ(save.kind, DialogKind::SaveFile);
    EXPECT_TRUE(save.file_options.proposed_name.startsWith(QStringLiteral("FBR_Response_response_")));
    EXPECT_TRUE(save.file_options.proposed_name.endsWith(QStringLiteral(".json")));
    // The stamp cannot be predicted, so only its length is checked against a yyyyMMdd_HHmmss
    // example: 15 characters between "response_" and ".json".
    EXPECT_EQ(save.file_options.proposed_name.size(), QStringLiteral("FBR_Response_response_20250521_101010.json").size());
    EXPECT_EQ(save.file_options.folder.toStdString(), quorvex::config::settings::get_storage_path("exports").string());
    EXPECT_EQ(save.file_options.default_suffix, QStringLiteral("json"));
    EXPECT_EQ(save.file_options.filters.first(), QStringLiteral("JSON Files (*.json)"));
    EXPECT_EQ(dialogs.calls.size(), 2u);
}

// The status colour follows the status code, not the success flag: this failed submission still
// shows "00" in green (#2CC985).
TEST_F(Viewer, ARejectedLineShowsItsCodeAndTheTablesText) {
    auto* viewer = open(kLineRejection, false, "Submission Failed");
    EXPECT_EQ(viewer->badge()->text(), QStringLiteral(" ✗ FAILED "));
    EXPECT_EQ(viewer->fbr_number_value(), nullptr);
    ASSERT_NE(viewer->status_code_value(), nullptr);
    EXPECT_EQ(viewer->status_code_value()->text(), QStringLiteral("00"));
    EXPECT_EQ(text_color(viewer->status_code_value()), QColor("#2CC985"));
    ASSERT_NE(viewer->error_code_value(), nullptr);
    EXPECT_EQ(viewer->error_code_value()->text(), QStringLiteral("0046"));
    ASSERT_NE(viewer->error_label(), nullptr);
    EXPECT_EQ(viewer->error_label()->text().toStdString(), "Error: " + table_text("0046"));

    // A header-level error with status "01" turns the status amber. Its header errorCode 0052 gets
    // no code row, because the code is taken only from listed statuses. The error row shows the
    // header's literal text.
    auto* header = open(R"({"validationResponse":{"statusCode":"01","errorCode":"0052","error":"Provide proper HS Code",)"
                        R"("invoiceStatuses":null}})",
                        false);
    EXPECT_EQ(text_color(header->status_code_value()), QColor("#E5A010"));
    EXPECT_EQ(header->error_code_value(), nullptr);
    EXPECT_EQ(header->error_label()->text(), QStringLiteral("Error: Provide proper HS Code"));

    // Both numbers are present, and the top-level one is shown rather than "other".
    auto* accepted = open(R"({"invoiceNumber":"7000007DI1747119701593","validationResponse":{"statusCode":"00",)"
                          R"("invoiceNumber":"other"}})");
    ASSERT_NE(accepted->fbr_number_value(), nullptr);
    EXPECT_EQ(accepted->fbr_number_value()->text(), QStringLiteral("7000007DI1747119701593"));
}

TEST_F(Viewer, TextOutsideAsciiStaysReadableInTheBoxTheClipboardAndTheFile) {
    quorvex::test::TempDir folder("export");
    const std::string answer = R"({"invoiceNumber":"7000007DI1","validationResponse":{"statusCode":"01","error":"غلط کوڈ"}})";
    auto* viewer = open(answer, false);
    const std::string expected =
        "{\n  \"invoiceNumber\": \"7000007DI1\",\n  \"validationResponse\": {\n    \"statusCode\": \"01\",\n"
        "    \"error\": \"غلط کوڈ\"\n  }\n}";
    EXPECT_EQ(viewer->json_text()->toPlainText().toStdString(), expected);

    viewer->copy_json_button()->click();
    EXPECT_EQ(desktop.clipboard_text().toStdString(), expected);
    EXPECT_EQ(dialogs.calls.back().title, QStringLiteral("Copied"));
    EXPECT_EQ(dialogs.calls.back().text, QStringLiteral("JSON response copied to clipboard."));

    // Created here so that only the export's log lines are checked.
    LogCapture log;
    const QString path = QString::fromStdString((folder / "answer.json").string());
    dialogs.file_answers.push_back(path);
    viewer->export_button()->click();
    // The save dialog is second from last because the "Exported" box follows it.
    EXPECT_TRUE(dialogs.calls[dialogs.calls.size() - 2].file_options.proposed_name.startsWith(
        QStringLiteral("FBR_Response_7000007DI1_")));
    // The comparison is byte for byte, so the file also has no trailing newline.
    EXPECT_EQ(quorvex::test::read_file(folder / "answer.json"), expected);  // UTF-8, no byte-order mark
    EXPECT_EQ(dialogs.calls.back().title, QStringLiteral("Exported"));
    EXPECT_EQ(dialogs.calls.back().text, QStringLiteral("Response exported to:\n") + path);
    EXPECT_TRUE(log.contains(quorvex::log::Level::Info, "Response exported to: " + path.toStdString()));

    // A folder that does not exist: the failure is told and nothing is half written.
    dialogs.file_answers.push_back(QString::fromStdString((folder / "missing" / "answer.json").string()));
    // The export does not create missing parent folders. It reports the failure in an error box
    // and an Error log line, and leaves no folder behind.
    viewer->export_button()->click();
    EXPECT_EQ(dialogs.calls.back().kind, DialogKind::Error);
    EXPECT_TRUE(dialogs.calls.back().text.startsWith(QStringLiteral("Failed to export: ")));
    EXPECT_TRUE(log.contains(quorvex::log::Level::Error, "Failed to export response: "));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

// Closing leads to a deferred deletion: posting DeferredDelete events runs it, and the QPointer
// then turns null.
TEST_F(Viewer, CloseDestroysTheWindow) {
    QPointer<gui::ResponseViewer> viewer = open("{}");
    viewer->close_button()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
}

// The shortcuts build the title, message and success flag from the answer. The line rejection has
// a "00" header status yet is not a success, so having error info is enough to mark a failure. A
// failed validation with no error text falls back to "Validation failed".
TEST_F(Viewer, ShortcutsDeriveTitleMessageAndBadgeFromTheAnswer) {
    auto* accepted = gui::show_fbr_response(nullptr, services,
                                            json::loads(R"({"invoiceNumber":"7000007DI9","validationResponse":{"statusCode":"00"}})"),
                                            "INV-1");
    EXPECT_EQ(accepted->title_text(), QStringLiteral("Invoice Submitted Successfully (INV-1)"));
    EXPECT_EQ(accepted->message(), QStringLiteral("FBR Invoice Number: 7000007DI9"));
    EXPECT_TRUE(accepted->is_success());

    auto* line = gui::show_fbr_response(nullptr, services, json::loads(kLineRejection));
    EXPECT_EQ(line->title_text(), QStringLiteral("Invoice Submission Failed"));
    EXPECT_EQ(line->message().toStdString(), "Error: " + table_text("0046"));
    EXPECT_FALSE(line->is_success());

    auto* valid = gui::show_validation_response(nullptr, services,
                                                json::loads(R"({"validationResponse":{"statusCode":"00"}})"));
    EXPECT_EQ(valid->title_text(), QStringLiteral("Validation Successful"));
    EXPECT_EQ(valid->message(), QStringLiteral("Invoice data is valid and ready for submission."));
    auto* invalid = gui::show_validation_response(nullptr, services,
                                                  json::loads(R"({"validationResponse":{"statusCode":"01"}})"));
    EXPECT_EQ(invalid->title_text(), QStringLiteral("Validation Failed"));
    EXPECT_EQ(invalid->message(), QStringLiteral("Please fix the following: Validation failed"));

    // Success puts details after a blank line, error adds a "Details: " prefix, and warning
    // without details shows the message alone.
    gui::QuickResponsePopup::success(dialogs, nullptr, "Done", "Saved", "3 rows");
    EXPECT_EQ(dialogs.calls.back().kind, DialogKind::Information);
    EXPECT_EQ(dialogs.calls.back().text, QStringLiteral("Saved\n\n3 rows"));
    gui::QuickResponsePopup::error(dialogs, nullptr, "Oops", "Failed", "timeout");
    EXPECT_EQ(dialogs.calls.back().kind, DialogKind::Error);
    EXPECT_EQ(dialogs.calls.back().text, QStringLiteral("Failed\n\nDetails: timeout"));
    gui::QuickResponsePopup::warning(dialogs, nullptr, "Hm", "Careful");
    EXPECT_EQ(dialogs.calls.back().kind, DialogKind::Warning);
    EXPECT_EQ(dialogs.calls.back().text, QStringLiteral("Careful"));
}
