/*
 * Declares the application's main window, a QMainWindow subclass.
 */
#pragma once
#include <QMainWindow>

namespace datolino {

class TFMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFMain(QWidget* parent = nullptr);
};

}  // namespace datolino
