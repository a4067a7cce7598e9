/*
 * Stands in for the desktop. Each open, show or restart request is appended to a public list or
 * counter and answered with a flag the test sets. Clipboard text is kept in a private string that
 * clipboard_text() returns.
 */
#pragma once
// A DesktopService that starts nothing: it records every request and keeps its own clipboard.

#include <vector>

#include "gui/desktop_service.h"

namespace quorvex::test {

class FakeDesktopService final : public gui::DesktopService {
public:
    std::vector<QUrl> opened_urls;
    std::vector<QString> opened_files;
    std::vector<QString> shown_in_file_manager;
    int restarts = 0;

    // What the requests answer.
    bool open_result = true;
    bool restart_result = true;

    // open_result answers open_url, open_file and show_in_file_manager alike; only restart_program
    // reads restart_result.
    bool open_url(const QUrl& url) override {
        opened_urls.push_back(url);
        return open_result;
    }
    bool open_file(const QString& path) override {
        opened_files.push_back(path);
        return open_result;
    }
    bool show_in_file_manager(const QString& path) override {
        shown_in_file_manager.push_back(path);
        return open_result;
    }
    void set_clipboard_text(const QString& text) override {
        clipboard_.clear();
        clipboard_ = text;
        // Counted on every write, even of unchanged text, so a repeated copy is distinguishable
        // from none.
        ++clipboard_writes;
    }
    QString clipboard_text() const override { return clipboard_; }
    bool restart_program() override {
        ++restarts;
        return restart_result;
    }

    int clipboard_writes = 0;

private:
    QString clipboard_;
};

}  // namespace quorvex::test
