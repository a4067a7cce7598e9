#pragma once
// ResponseViewer: an answer of the tax authority in full. A SUCCESS or FAILED badge, the caller's
// title and message, the key facts read out of the answer (invoice number, status code, error code
// and text), the whole answer as indented JSON, and buttons to copy the JSON, copy a summary,
// export the answer to a JSON file and close.
//
// GUI thread only; callers on worker threads post its creation back first. The constructor builds
// and shows the window and returns at once: the viewer is application-modal but does not block.
// It deletes itself when closed; `parent` (may be null) keeps it on top and owns it until then.

#include <QDialog>
#include <QString>

#include "gui/services.h"
#include "utils/json_text.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quorvex::gui {

class ResponseViewer : public QDialog {
    Q_OBJECT
public:
    // `response_data`: the answer to show; null becomes an empty object.
    ResponseViewer(QWidget* parent, GuiServices services, const QString& title_text, const QString& message,
                   json::Value response_data, bool is_success = true);

    const QString& title_text() const { return title_text_; }
    const QString& message() const { return message_; }
    const json::Value& response_data() const { return response_data_; }
    bool is_success() const { return is_success_; }

    QLabel* badge() const { return badge_; }
    // Value labels of the key details; null when the detail is not shown.
    QLabel* fbr_number_value() const { return fbr_number_value_; }
    QLabel* status_code_value() const { return status_code_value_; }
    QLabel* timestamp_value() const { return timestamp_value_; }
    QLabel* error_code_value() const { return error_code_value_; }
    QLabel* error_label() const { return error_label_; }
    QPlainTextEdit* json_text() const { return json_text_; }
    QPushButton* copy_json_button() const { return copy_json_; }
    QPushButton* copy_summary_button() const { return copy_summary_; }
    QPushButton* export_button() const { return export_; }
    QPushButton* close_button() const { return close_; }

    // The buttons' actions. Failures are logged and shown in an error box over the viewer.
    void copy_json();
    void copy_summary();
    void export_to_file();

private:
    void setup_window();
    void build_ui();
    QWidget* build_header();
    QWidget* build_key_details();
    QWidget* build_json_section();
    QWidget* build_buttons();

    GuiServices services_;
    QString title_text_;
    QString message_;
    json::Value response_data_;
    bool is_success_;

    QLabel* badge_ = nullptr;
    QLabel* fbr_number_value_ = nullptr;
    QLabel* status_code_value_ = nullptr;
    QLabel* timestamp_value_ = nullptr;
    QLabel* error_code_value_ = nullptr;
    QLabel* error_label_ = nullptr;
    QPlainTextEdit* json_text_ = nullptr;
    QPushButton* copy_json_ = nullptr;
    QPushButton* copy_summary_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace quorvex::gui
