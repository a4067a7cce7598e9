#include "support/gui/fake_dialog_service.h"

namespace quorvex::test {
namespace {

// An empty queue and a queued nullopt both give nullopt (a cancelled dialog), but a queued nullopt
// is still consumed. With the queue {nullopt, "a.pdf"}, the first call gets nullopt and the second
// "a.pdf".
std::optional<QString> take(std::deque<std::optional<QString>>& answers) {
    if (answers.empty()) return std::nullopt;
    if (!answers.front().has_value()) {
        answers.pop_front();
        return std::nullopt;
    }
    QString answer = *answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace

void FakeDialogService::record(DialogCall call) {
    calls.push_back(call);
    if (on_call) on_call(call);
}

void FakeDialogService::show_message(QWidget* parent, gui::MessageKind kind, const QString& title, const QString& text) {
    // Any kind other than Warning or Error is recorded as Information.
    DialogKind recorded = DialogKind::Information;
    if (kind == gui::MessageKind::Warning) recorded = DialogKind::Warning;
    if (kind == gui::MessageKind::Error) recorded = DialogKind::Error;
    record({recorded, parent, title, text, {}, {}});
}

bool FakeDialogService::ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
    record({DialogKind::YesNo, parent, title, text, {}, {}});
    // Once the queue is empty, every later call gets default_yes_no, which is false unless the
    // test sets it.
    if (yes_no_answers.empty()) return default_yes_no;
    const bool answer = yes_no_answers.front();
    yes_no_answers.pop_front();
    return answer;
}

std::optional<QString> FakeDialogService::open_file(QWidget* parent, const gui::FileDialogOptions& options) {
    record({DialogKind::OpenFile, parent, options.title, {}, options, {}});
    return take(file_answers);
}

std::optional<QString> FakeDialogService::save_file(QWidget* parent, const gui::FileDialogOptions& options) {
    record({DialogKind::SaveFile, parent, options.title, {}, options, {}});
    return take(file_answers);
}

std::optional<QString> FakeDialogService::ask_text(QWidget* parent, const QString& title, const QString& prompt,
                                                   const QString& initial) {
    record({DialogKind::Text, parent, title, prompt, {}, initial});
    return take(text_answers);
}

std::vector<DialogCall> FakeDialogService::of_kind(DialogKind kind) const {
    std::vector<DialogCall> found;
    for (const auto& call : calls)
        if (call.kind == kind) found.push_back(call);
    return found;
}

std::optional<DialogCall> FakeDialogService::find(const QString& title) const {
    for (const auto& call : calls)
        if (call.title == title) return call;
    return std::nullopt;
}

}  // namespace quorvex::test
