// Free desktops have no common way to select a file in the file manager, so the folder that holds
// it is opened with xdg-open.

#include "gui/platform/file_manager.h"

#include <QFileInfo>
#include <QProcess>

namespace quorvex::gui::platform {

bool show_in_file_manager(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QProcess::startDetached(QStringLiteral("xdg-open"), {folder});
}

}  // namespace quorvex::gui::platform
