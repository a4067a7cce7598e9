/*
 * Builds a modal dialog that shows the first-run credentials in a read-only text box. It has two
 * buttons, and both close the dialog as accepted; the copy button first puts the credentials on
 * the clipboard through the desktop service. show_credential_popup_if_first_run asks the store for
 * the credentials text. It returns false when that text is empty and otherwise runs the dialog to
 * the end and returns true. Any exception is caught, logged at debug level and turned into false.
 */
#include "gui/dialogs/first_run_dialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/database/database_manager.h"
#include "gui/dialogs/login_dialog.h"
#include "gui/guard.h"
#include "gui/palette.h"
#include "gui/style.h"
#include "utils/log.h"

namespace quorvex::gui {

FirstRunDialog::FirstRunDialog(QWidget* parent, GuiServices services, const QString& credentials)
    : QDialog(parent), services_(services), credentials_(credentials) {
    setWindowTitle(QStringLiteral("First-Run Credentials — Save These Now"));
    setModal(true);
    // Fixes the dialog at 480×400 and centres it on the primary screen, using the helper defined
    // with the login dialog.
    center_on_screen(this, 480, 400);

    auto* heading = new QLabel(QStringLiteral("⚠  First-Run Login Credentials"));
    heading->setFont(make_font(QStringLiteral("Arial"), 16, true));
    set_text_color(heading, QColor("#E53E3E"));

    auto* note = new QLabel(QStringLiteral("Note these down or screenshot them.\n"
                                           "Change all passwords immediately after login (Admin → Users)."));
    note->setFont(make_font(QStringLiteral("Arial"), 12));
    note->setAlignment(Qt::AlignCenter);

    text_ = new QPlainTextEdit;
    text_->setFixedSize(420, 160);
    text_->setFont(make_font(QStringLiteral("Courier New"), 12));
    // The box is filled from the same string the copy button later sends to the clipboard. Being
    // read-only, it lets the user select the text but not change it.
    text_->setPlainText(credentials_);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    copy_ = new QPushButton(QStringLiteral("Copy to Clipboard && Continue"));  // "&&" shows one "&"
    copy_->setFixedSize(270, 38);
    style_button(copy_, {QColor("#2B6CB0")});
    // With auto-default off, Enter inside the dialog does not press this button just because it
    // has focus.
    copy_->setAutoDefault(false);

    noted_ = new QPushButton(QStringLiteral("I have noted them — Continue"));
    noted_->setFixedSize(270, 34);
    // The text and border colour are chosen once, from the appearance at construction time, so the
    // transparent button stays readable on a dark or light background.
    const QColor text_color = current_appearance() == Appearance::Dark ? Qt::white : Qt::black;
    style_button(noted_, {QColor(Qt::transparent), text_color, {}, text_color});
    noted_->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addWidget(note, 0, Qt::AlignHCenter);
    layout->addWidget(text_, 0, Qt::AlignHCenter);
    layout->addWidget(copy_, 0, Qt::AlignHCenter);
    layout->addWidget(noted_, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // The clipboard gets credentials_, not whatever the text box holds, and only then does
    // accept() close the dialog.
    on(copy_, &QPushButton::clicked, this, "first-run copy", [this] {
        services_.desktop.set_clipboard_text(credentials_);
        accept();
    });
    on(noted_, &QPushButton::clicked, this, "first-run continue", [this] { accept(); });
}

bool show_credential_popup_if_first_run(QWidget* parent, GuiServices services) {
    try {
        // The store call sits inside the try, so its failures are caught here as well.
        const std::string text = database::db().take_first_run_credentials();
        if (text.empty()) return false;
        // exec() blocks until the dialog closes, and its result is ignored. Closing by Escape or
        // the window button therefore still returns true, just as the two buttons do.
        FirstRunDialog dialog(parent, services, QString::fromStdString(text));
        dialog.raise();
        dialog.activateWindow();
        dialog.exec();
        return true;
    } catch (const std::exception& error) {
        log::debug(std::string("Credential popup error: ") + error.what());
    } catch (...) {
        log::debug("Credential popup error: unknown error");
    }
    // Reached only after an exception.
    return false;
}

}  // namespace quorvex::gui
