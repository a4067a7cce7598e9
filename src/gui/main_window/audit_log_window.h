#pragma once
// The audit-log popup: the newest records of the audit log in a list, beside the main window
// (not modal). It belongs to the main window and closes with it.

#include <vector>

#include <QWidget>

#include "core/database/rows.h"

class QTreeWidget;

namespace quorvex::gui {

class AuditLogWindow : public QWidget {
    Q_OBJECT
public:
    AuditLogWindow(QWidget* owner, const std::vector<database::AuditRow>& rows);

    QTreeWidget* list() const { return list_; }

private:
    QTreeWidget* list_;
};

}  // namespace quorvex::gui
