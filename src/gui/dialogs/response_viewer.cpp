/*
 * Builds and runs the response viewer dialog. The constructor stores the answer and sizes and
 * centres the window. build_ui then stacks four parts from top to bottom: the header, the
 * key-details panel, the JSON text and the button bar. It shows the window at once. The key facts
 * come from the extract_* helpers applied to the stored answer. That same stored answer feeds the
 * JSON view, both copy actions and the export, so what is copied or saved is the answer as held
 * rather than the text in the view. Each button is connected through on(), so an exception in an
 * action is logged instead of reaching Qt.
 */
#include "gui/dialogs/response_viewer.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

#include "config/settings.h"
#include "gui/dialogs/response_facts.h"
#include "gui/guard.h"
#include "gui/style.h"
#include "utils/date_helpers.h"
#include "utils/indented_json.h"
#include "utils/log.h"

namespace quorvex::gui {
namespace {

// The first size of the dialog. setup_window centres with these numbers rather than with the
// window's actual size.
constexpr int kWidth = 700;
constexpr int kHeight = 550;

// fromStdString reads the bytes as UTF-8.
QString qs(const std::string& text) { return QString::fromStdString(text); }

// The label has no parent when it is returned. It becomes owned by a widget once a layout places
// it.
QLabel* colored_label(const QString& text, const QFont& font, const QString& color) {
    auto* label = new QLabel(text);
    label->setFont(font);
    set_text_color(label, QColor(color));
    return label;
}

// One label-value pair of the key details.
void add_detail_item(QHBoxLayout* row, const QString& label, const QString& value, const QString& color,
                     QLabel** value_label) {
    // The caption is small grey text and the value is bold in the given colour. The value label is
    // also handed back through value_label so the viewer's getters can return it. A 20 px gap
    // separates it from the next pair.
    row->addWidget(colored_label(label, make_font(QStringLiteral("Arial"), 10), QStringLiteral("#888")));
    auto* shown = colored_label(value, make_font(QStringLiteral("Arial"), 11, true), color);
    // Lets the user select and copy the value, such as an invoice number, with the mouse.
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(shown);
    row->addSpacing(20);
    *value_label = shown;
}

QPushButton* make_button(const QString& text, int width, int height, const QFont& font, const QString& color) {
    auto* button = new QPushButton(text);
    button->setFixedSize(width, height);
    button->setFont(font);
    style_button(button, {QColor(color)});
    // With auto-default off, pressing Enter in the dialog does not press whichever button has
    // focus.
    button->setAutoDefault(false);
    return button;
}

// The answer as the viewer shows it: indented JSON, or its plain form when it cannot be written so.
QString display_text(const json::Value& value) {
    // The first attempt keeps non-ASCII characters. If it throws, the fallback dumps with
    // two-space indentation and replaces invalid UTF-8 instead of throwing, so the view always
    // gets some text.
    try {
        return qs(json::dumps_indented(value, json::NonAscii::Keep));
    } catch (const std::exception&) {
        return qs(value.dump(2, ' ', false, json::Value::error_handler_t::replace));
    }
}

}  // namespace

// The initialiser list sets response_data_ and is_success_ before build_ui reads them. show(),
// raise() and activateWindow() bring the window to the front before the constructor returns.
// Because of WA_DeleteOnClose, any pointer a caller keeps is dangling once the window is closed.
ResponseViewer::ResponseViewer(QWidget* parent, GuiServices services, const QString& title_text, const QString& message,
                               json::Value response_data, bool is_success)
    : QDialog(parent),
      services_(services),
      title_text_(title_text),
      message_(message),
      response_data_(response_data.is_null() ? json::Value::object() : std::move(response_data)),
      is_success_(is_success) {
    setAttribute(Qt::WA_DeleteOnClose);
    setup_window();
    build_ui();
    show();
    raise();
    activateWindow();
    log::info("ResponseViewer opened: " + title_text_.toStdString() + " (success=" + (is_success_ ? "True" : "False") +
              ")");
}

void ResponseViewer::setup_window() {
    setWindowTitle(qs(std::string(config::settings::APP_NAME)) + QStringLiteral(" - ") + title_text_);
    resize(kWidth, kHeight);
    setMinimumSize(500, 400);
    setSizeGripEnabled(true);
    // primaryScreen can be null, and then the window keeps the position the system gives it.
    // Example: a 1920x1080 screen at (0,0) gives x = 960 - 350 = 610 and y = 540 - 275 = 265.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + area.width() / 2 - kWidth / 2, area.y() + area.height() / 2 - kHeight / 2);
    }
    // Modal by input grab: the rest of the program waits for this window, the caller does not.
    setWindowModality(Qt::ApplicationModal);
}

void ResponseViewer::build_ui() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(build_header());
    layout->addWidget(build_key_details());
    // Only the JSON section has stretch 1, so it takes all extra height on resize. The header,
    // details and buttons keep their natural height.
    layout->addWidget(build_json_section(), 1);
    layout->addWidget(build_buttons());
}

QWidget* ResponseViewer::build_header() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(15);

    // Badge text and colour both follow is_success_: green with a check mark, or red with a cross.
    // The spaces inside the text widen the pill.
    badge_ = new QLabel(is_success_ ? QStringLiteral(" ✓ SUCCESS ") : QStringLiteral(" ✗ FAILED "));
    badge_->setFont(make_font(QStringLiteral("Arial"), 14, true));
    badge_->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: #ffffff; border-radius: 8px;"
                                         " padding: 6px 10px; }")
                              .arg(is_success_ ? QStringLiteral("#2CC985") : QStringLiteral("#C0392B")));
    // A fixed policy keeps the badge at its text size instead of stretching it across the row.
    badge_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(badge_, 0, Qt::AlignLeft | Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new QLabel(title_text_);
    title->setFont(make_font(QStringLiteral("Arial"), 18, true));
    texts->addWidget(title);
    auto* message = colored_label(message_, make_font(QStringLiteral("Arial"), 11), QStringLiteral("#aaa"));
    message->setWordWrap(true);
    // Capping the width makes a long message wrap under the title instead of widening the header.
    message->setMaximumWidth(400);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(message);
    row->addLayout(texts);
    row->addStretch(1);
    return header;
}

QWidget* ResponseViewer::build_key_details() {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("keyDetails"));
    panel->setStyleSheet(QStringLiteral("QFrame#keyDetails { background-color: #2b2b2b; border-radius: 8px; }"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(15, 10, 15, 10);
    rows->setSpacing(8);

    auto* first = new QHBoxLayout;
    // A fact is shown only when its extractor returns a non-empty string. Otherwise its value
    // pointer stays null, and that null is what the getter reports.
    const std::string number = extract_fbr_number(response_data_);
    if (!number.empty())
        add_detail_item(first, QStringLiteral("FBR Invoice No:"), qs(number), QStringLiteral("#2CC985"), &fbr_number_value_);
    const std::string status = extract_status_code(response_data_);
    // A status of "00" is shown in green; any other code, such as "01", is shown in amber.
    if (!status.empty())
        add_detail_item(first, QStringLiteral("Status Code:"), qs(status),
                        status == "00" ? QStringLiteral("#2CC985") : QStringLiteral("#E5A010"), &status_code_value_);
    // The timestamp is always shown. It is the time the panel was built, not a time read from the
    // answer.
    add_detail_item(first, QStringLiteral("Timestamp:"), qs(utils::helpers::get_current_datetime()), QStringLiteral("#888"),
                    &timestamp_value_);
    first->addStretch(1);
    rows->addLayout(first);

    // The second row exists only when extract_error_info returns a value. Inside it, code and
    // message are each optional, so with both empty the row holds only a stretch.
    if (const auto error = extract_error_info(response_data_)) {
        auto* second = new QHBoxLayout;
        if (!error->code.empty())
            add_detail_item(second, QStringLiteral("Error Code:"), qs(error->code), QStringLiteral("#C0392B"),
                            &error_code_value_);
        if (!error->message.empty()) {
            error_label_ = colored_label(QStringLiteral("Error: ") + qs(error->message),
                                         make_font(QStringLiteral("Arial"), 10), QStringLiteral("#C0392B"));
            error_label_->setWordWrap(true);
            error_label_->setMaximumWidth(600);
            error_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // The message takes stretch 1 and wraps at its 600 px cap, so long error text grows
            // downward.
            second->addWidget(error_label_, 1);
        }
        second->addStretch(1);
        rows->addLayout(second);
    }
    return panel;
}

QWidget* ResponseViewer::build_json_section() {
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* heading_row = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Response Data (JSON)"));
    heading->setFont(make_font(QStringLiteral("Arial"), 12, true));
    heading_row->addWidget(heading);
    heading_row->addStretch(1);
    copy_json_ = make_button(QStringLiteral("Copy JSON"), 100, 28, make_font(QStringLiteral("Arial"), 10),
                             QStringLiteral("#555"));
    heading_row->addWidget(copy_json_);
    layout->addLayout(heading_row);

    json_text_ = new QPlainTextEdit;
    json_text_->setFont(make_font(QStringLiteral("Consolas"), 10));
    json_text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    json_text_->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background-color: #1a1a1a; color: #e6e6e6; border: 1px solid #444; }"));
    // display_text never fails to produce text, so even an answer that cannot be dumped as
    // indented JSON still appears. The view is made read-only after it is filled.
    json_text_->setPlainText(display_text(response_data_));
    json_text_->setReadOnly(true);
    layout->addWidget(json_text_, 1);

    // The dialog is the connection's context, so the connection ends when the dialog is deleted;
    // the captured this is used only while the dialog exists.
    on(copy_json_, &QPushButton::clicked, this, "Copy JSON", [this] { copy_json(); });
    return section;
}

QWidget* ResponseViewer::build_buttons() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    export_ = make_button(QStringLiteral("Export to File"), 120, 38, make_font(QStringLiteral("Arial"), 11),
                          QStringLiteral("#555"));
    copy_summary_ = make_button(QStringLiteral("Copy Summary"), 120, 38, make_font(QStringLiteral("Arial"), 11),
                                QStringLiteral("#555"));
    close_ = make_button(QStringLiteral("Close"), 100, 38, make_font(QStringLiteral("Arial"), 11, true),
                         QStringLiteral("#3B8ED0"));
    row->addWidget(export_);
    row->addWidget(copy_summary_);
    row->addStretch(1);
    row->addWidget(close_);

    on(export_, &QPushButton::clicked, this, "Export to File", [this] { export_to_file(); });
    on(copy_summary_, &QPushButton::clicked, this, "Copy Summary", [this] { copy_summary(); });
    // close() together with WA_DeleteOnClose also deletes the dialog.
    on(close_, &QPushButton::clicked, this, "Close", [this] { close(); });
    return bar;
}

// Unlike the view, copying has no fallback. If dumping or setting the clipboard throws, the error
// is logged and shown, and the confirmation box is skipped.
void ResponseViewer::copy_json() {
    try {
        services_.desktop.set_clipboard_text(qs(json::dumps_indented(response_data_, json::NonAscii::Keep)));
    } catch (const std::exception& error) {
        log::error(std::string("Failed to copy JSON: ") + error.what());
        services_.dialogs.error(this, QStringLiteral("Error"), QStringLiteral("Failed to copy: ") + error.what());
        return;
    }
    services_.dialogs.info(this, QStringLiteral("Copied"), QStringLiteral("JSON response copied to clipboard."));
}

void ResponseViewer::copy_summary() {
    try {
        // The summary takes a fresh current time, so it can differ from the timestamp shown in the
        // details panel.
        const std::string summary =
            response_summary(is_success_, extract_fbr_number(response_data_), title_text_.toStdString(),
                             message_.toStdString(), utils::helpers::get_current_datetime(),
                             json::dumps_indented(response_data_, json::NonAscii::Keep));
        services_.desktop.set_clipboard_text(qs(summary));
    } catch (const std::exception& error) {
        log::error(std::string("Failed to copy summary: ") + error.what());
        services_.dialogs.error(this, QStringLiteral("Error"), QStringLiteral("Failed to copy: ") + error.what());
        return;
    }
    services_.dialogs.info(this, QStringLiteral("Copied"), QStringLiteral("Summary copied to clipboard."));
}

void ResponseViewer::export_to_file() {
    FileDialogOptions options;
    // The save dialog opens in the exports storage folder. The proposed name combines the invoice
    // number with a compact timestamp in the %Y%m%d_%H%M%S form.
    options.folder = QString::fromStdString(config::settings::get_storage_path("exports").string());
    options.proposed_name = qs(response_export_name(extract_fbr_number(response_data_),
                                                    utils::helpers::get_current_datetime("%Y%m%d_%H%M%S")));
    options.default_suffix = QStringLiteral("json");
    options.filters = {QStringLiteral("JSON Files (*.json)"), QStringLiteral("Text Files (*.txt)"),
                       QStringLiteral("All Files (*)")};
    const std::optional<QString> path = services_.dialogs.save_file(this, options);
    // A cancelled dialog (no value) or an empty path ends the export without any message.
    if (!path || path->isEmpty()) return;
    try {
        const std::string content = json::dumps_indented(response_data_, json::NonAscii::Keep);
        // Written beside the target and renamed into place, so a failed write never leaves half a file.
        QSaveFile file(*path);
        // Each failing step throws with QSaveFile's error string, so the single catch below logs
        // and reports it. A short write also counts as a failure.
        if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error(file.errorString().toStdString());
        if (file.write(content.data(), static_cast<qint64>(content.size())) != static_cast<qint64>(content.size()))
            throw std::runtime_error(file.errorString().toStdString());
        // Only commit() puts the file in place; if the code returns before it, the temporary file
        // is discarded.
        if (!file.commit()) throw std::runtime_error(file.errorString().toStdString());
    } catch (const std::exception& error) {
        log::error(std::string("Failed to export response: ") + error.what());
        services_.dialogs.error(this, QStringLiteral("Error"), QStringLiteral("Failed to export: ") + error.what());
        return;
    }
    // Success is logged and reported only after commit has succeeded.
    log::info("Response exported to: " + path->toStdString());
    services_.dialogs.info(this, QStringLiteral("Exported"), QStringLiteral("Response exported to:\n") + *path);
}

}  // namespace quorvex::gui
