#include "gui/mainwindow/FileDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

#include "core/opened/CalendarKinds.h"
#include "gui/look/QtText.h"

namespace datolino {

DropChoice ChooseDroppedFile(const QList<QUrl>& urls) {
    const QString patterns = Q(CalendarFilePatterns(", "));
    if (urls.size() != 1)
        return {{}, QStringLiteral("Bitte genau eine Kalenderdatei (%1) oder einen Kalenderordner ablegen.").arg(patterns)};
    const QUrl& url = urls.constFirst();
    if (!url.isLocalFile())
        return {{}, QStringLiteral("„%1“ ist keine Datei dieses Rechners.").arg(url.toDisplayString())};
    const QFileInfo info(url.toLocalFile());
    // A folder opens as one calendar, as Datei → Ordner öffnen does; a file goes by its name.
    if (!HasCalendarName(ToPath(info.absoluteFilePath())))
        return {{}, QStringLiteral("„%1“ ist keine Kalenderdatei (%2).").arg(info.fileName(), patterns)};
    return {info.absoluteFilePath(), {}};
}

FileDrop::FileDrop(QWidget* window, std::function<void(const QString&)> open,
                   std::function<void(const QString&)> refuse)
    : QObject(window), open_(std::move(open)), refuse_(std::move(refuse)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Anything with addresses is taken, so that what cannot be opened gets its message.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!drag->mimeData()->hasUrls()) return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()->hasUrls()) return false;
            drop->acceptProposedAction();
            const DropChoice choice = ChooseDroppedFile(drop->mimeData()->urls());
            QTimer::singleShot(0, this, [this, choice] {
                if (choice.file.isEmpty())
                    refuse_(choice.refusal);
                else
                    open_(choice.file);
            });
            return true;
        }
        default: return QObject::eventFilter(watched, event);
    }
}

}  // namespace datolino
