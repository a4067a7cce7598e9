#pragma once
// DialogService with the widget toolkit's own message boxes, file dialogs and input prompts.

#include "gui/dialog_service.h"

namespace quorvex::gui {

class QtDialogService final : public DialogService {
public:
    void show_message(QWidget* parent, MessageKind kind, const QString& title, const QString& text) override;
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<QString> open_file(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<QString> save_file(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<QString> ask_text(QWidget* parent, const QString& title, const QString& prompt,
                                    const QString& initial) override;
};

}  // namespace quorvex::gui
