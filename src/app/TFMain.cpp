#include "app/TFMain.h"

namespace datolino {

TFMain::TFMain(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Datolino Pocket 1.0"));
    resize(240, 320);
}

}  // namespace datolino
