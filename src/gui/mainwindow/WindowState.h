#pragma once
#include <QObject>
#include <optional>

#include "core/settings/Settings.h"

class QMainWindow;

namespace datolino {

class WindowSession;

// What the window keeps from one run to the next: its zoom, size, position and maximised state.
// They come from the settings at the start (the place only when it fits a screen) and go back
// into the settings file when the window closes, if they changed. Strg+mouse wheel anywhere in
// the window zooms.
class WindowState : public QObject {
    Q_OBJECT
public:
    WindowState(QMainWindow& window, WindowSession& session);

    // Before the first show: the zoom and, when it fits a screen, the place of the last run.
    void restore();
    // When the window closes; a failure to write is shown, the window closes all the same.
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowPlace currentPlace() const;

    QMainWindow& window_;
    WindowSession& session_;
    int wheelAngle_ = 0;  // the part of a notch not yet zoomed by
};

}  // namespace datolino
