#include <QApplication>

#include "app/TFMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Datolino"));
    datolino::TFMain window;
    window.show();
    return QApplication::exec();
}
