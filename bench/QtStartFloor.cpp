// qt_start_floor: the least a Qt Widgets program pays from its start to its first painted window,
// for scale beside `datolino FILE` with DATOLINO_QUIT_AFTER_FIRST_PAINT=1 (bench/process-bench.py):
// the dynamic loader with Qt's libraries, the platform plugin, fonts and one paint of a plain
// widget, then it ends as the probe ends the program.
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class QuitAfterFirstPaint : public QWidget {
protected:
    bool event(QEvent* e) override {
        const bool handled = QWidget::event(e);
        if (e->type() == QEvent::Paint)
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        return handled;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QuitAfterFirstPaint window;
    window.resize(240, 320);
    window.show();
    return QApplication::exec();
}
