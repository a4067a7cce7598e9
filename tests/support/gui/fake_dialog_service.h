#pragma once
// A DialogService that shows nothing: it records every call and answers from queues the test fills.

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "gui/dialog_service.h"

namespace quorvex::test {

enum class DialogKind { Information, Warning, Error, YesNo, OpenFile, SaveFile, Text };

struct DialogCall {
    DialogKind kind;
    QWidget* parent = nullptr;
    QString title;
    QString text;  // the message, the question or the prompt
    gui::FileDialogOptions file_options;
    QString initial;  // the prompt's prefilled text
};

class FakeDialogService final : public gui::DialogService {
public:
    std::vector<DialogCall> calls;

    // Answers, taken from the front; when a queue is empty the default answer is given.
    std::deque<bool> yes_no_answers;
    bool default_yes_no = false;
    std::deque<std::optional<QString>> file_answers;  // open and save dialogs
    std::deque<std::optional<QString>> text_answers;

    // Runs for each call before it answers, as if the box were on screen (may inspect widgets).
    std::function<void(const DialogCall&)> on_call;

    void show_message(QWidget* parent, gui::MessageKind kind, const QString& title, const QString& text) override;
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<QString> open_file(QWidget* parent, const gui::FileDialogOptions& options) override;
    std::optional<QString> save_file(QWidget* parent, const gui::FileDialogOptions& options) override;
    std::optional<QString> ask_text(QWidget* parent, const QString& title, const QString& prompt,
                                    const QString& initial) override;

    // The calls of one kind, in order.
    std::vector<DialogCall> of_kind(DialogKind kind) const;
    // The first call with this title, or nothing.
    std::optional<DialogCall> find(const QString& title) const;
    void clear() { calls.clear(); }

private:
    void record(DialogCall call);
};

}  // namespace quorvex::test
