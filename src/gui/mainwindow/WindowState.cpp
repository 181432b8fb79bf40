/*
 * Restores and saves the main window's zoom and place through the session's options, and turns
 * Ctrl+wheel over any widget of that window into zoom steps. restore applies the stored place only
 * when one screen's available area wholly contains it. save writes only when the zoom or the place
 * differs from what is stored.
 */
#include "gui/mainwindow/WindowState.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWheelEvent>

#include "gui/look/QtText.h"
#include "gui/look/Zoom.h"
#include "gui/session/WindowSession.h"

namespace datolino {

// The filter sits on the whole application, so wheel events over every child widget reach it;
// eventFilter then keeps only those whose top-level window is this one.
WindowState::WindowState(QMainWindow& window, WindowSession& session) : QObject(&window), window_(window), session_(session) {
    qApp->installEventFilter(this);
}

void WindowState::restore() {
    look::Zoom::instance().setPercent(session_.options().Zoom);
    const std::optional<WindowPlace> place = session_.options().Window;
    if (!place) return;
    const QRect rect(place->x, place->y, place->width, place->height);
    // A place from another screen layout could leave the window out of reach.
    for (const QScreen* screen : QGuiApplication::screens()) {
        // A rect spanning two screens fits neither, so the window keeps its default geometry.
        if (!screen->availableGeometry().contains(rect)) continue;
        window_.setGeometry(rect);
        if (place->maximized) window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
        return;
    }
}

WindowPlace WindowState::currentPlace() const {
    const bool maximized = window_.isMaximized();
    // While maximised, geometry() is the maximised frame; the normal geometry plus the flag lets
    // restore rebuild both.
    const QRect rect = maximized ? window_.normalGeometry() : window_.geometry();
    return {rect.x(), rect.y(), rect.width(), rect.height(), maximized};
}

void WindowState::save() {
    const int zoom = look::Zoom::instance().percent();
    const WindowPlace place = currentPlace();
    if (zoom == session_.options().Zoom && session_.options().Window == place) return;
    session_.guarded([&] { session_.keepWindowState(zoom, place); });
}

bool WindowState::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if ((wheel->modifiers() & Qt::ControlModifier) && widget && widget->window() == &window_) {
            // One zoom step per notch of the wheel, finer wheels adding up to one.
            wheelAngle_ += wheel->angleDelta().y();
            // A notch is 120; a fine wheel sending 40 per event zooms on the third event, and 150
            // zooms once leaving 30.
            for (; wheelAngle_ >= 120; wheelAngle_ -= 120) look::Zoom::instance().stepIn();
            for (; wheelAngle_ <= -120; wheelAngle_ += 120) look::Zoom::instance().stepOut();
            // Consumed, so the widget under the cursor does not scroll as well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace datolino
