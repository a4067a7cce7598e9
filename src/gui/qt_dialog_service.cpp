/*
 * Maps DialogService onto Qt's modal dialogs. Each call blocks in a modal loop until the user
 * answers. A cancel becomes std::nullopt, or false for yes/no.
 */
#include "gui/qt_dialog_service.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace quorvex::gui {

void QtDialogService::show_message(QWidget* parent, MessageKind kind, const QString& title, const QString& text) {
    switch (kind) {
    case MessageKind::Information: QMessageBox::information(parent, title, text); break;
    case MessageKind::Warning: QMessageBox::warning(parent, title, text); break;
    case MessageKind::Error: QMessageBox::critical(parent, title, text); break;
    }
}

bool QtDialogService::ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
    // Yes is the default button. Any answer other than Yes, including closing the box, gives
    // false.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

std::optional<QString> QtDialogService::open_file(QWidget* parent, const FileDialogOptions& options) {
    // Filters are joined with ";;", the separator this call expects. A cancelled dialog returns an
    // empty path, which becomes nullopt.
    const QString path =
        QFileDialog::getOpenFileName(parent, options.title, options.folder, options.filters.join(QStringLiteral(";;")));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtDialogService::save_file(QWidget* parent, const FileDialogOptions& options) {
    // A dialog object is used so that a default suffix can be set. Each option is applied only
    // when non-empty, so an empty one keeps Qt's default.
    QFileDialog dialog(parent, options.title, options.folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!options.filters.isEmpty()) dialog.setNameFilters(options.filters);
    if (!options.default_suffix.isEmpty()) dialog.setDefaultSuffix(options.default_suffix);
    if (!options.proposed_name.isEmpty()) dialog.selectFile(options.proposed_name);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // Only the first selected path is returned; an accepted dialog with no path still gives
    // nullopt.
    if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
    return chosen.front();
}

std::optional<QString> QtDialogService::ask_text(QWidget* parent, const QString& title, const QString& prompt,
                                                 const QString& initial) {
    bool accepted = false;
    // The accepted flag, not the text, separates OK from cancel, so an empty entry that was
    // confirmed comes back as "".
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, initial, &accepted);
    if (!accepted) return std::nullopt;
    return text;
}

}  // namespace quorvex::gui
