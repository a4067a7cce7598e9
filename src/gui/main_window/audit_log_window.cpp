/*
 * Shows audit rows in a flat six-column list inside its own top-level window, which frees itself
 * when closed. The constructor fills every item once from the rows it is given; nothing updates
 * them later.
 */
#include "gui/main_window/audit_log_window.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvex::gui {
namespace {

QString text_of(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

}  // namespace

AuditLogWindow::AuditLogWindow(QWidget* owner, const std::vector<database::AuditRow>& rows)
    : QWidget(owner, Qt::Window), list_(new QTreeWidget(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Audit Logs"));
    resize(900, 500);

    list_->setColumnCount(6);
    list_->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Time"), QStringLiteral("User"),
                            QStringLiteral("Action"), QStringLiteral("Table"), QStringLiteral("Details")});
    // The widths add up to 880 px, which fits the 900 px starting width.
    const int widths[] = {50, 150, 100, 80, 100, 400};
    for (int column = 0; column < 6; ++column) list_->setColumnWidth(column, widths[column]);
    // There is no root decoration because the rows have no children.
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Room for 20 rows under the headings.
    list_->setMinimumHeight(list_->header()->sizeHint().height() + 20 * list_->fontMetrics().height());

    for (const auto& row : rows) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, QString::number(row.id));
        item->setText(1, QString::fromStdString(row.timestamp));
        // Optional columns show an empty cell when the value is absent.
        item->setText(2, text_of(row.username));
        item->setText(3, QString::fromStdString(row.action));
        item->setText(4, text_of(row.table_name));
        item->setText(5, text_of(row.details));
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(list_);
}

}  // namespace quorvex::gui
