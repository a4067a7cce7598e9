// The baseline: a bare Qt Widgets program that shows one empty dialog.

#include <QApplication>
#include <QDialog>

#include "startup_shown_hook.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    install_startup_shown_hook("QDialog");
    QDialog dialog;
    dialog.resize(450, 420);
    dialog.show();
    return QApplication::exec();
}
