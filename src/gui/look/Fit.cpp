#include "gui/look/Fit.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <QWidget>
#include <algorithm>

#include "gui/look/Zoom.h"

namespace datolino::look {

QString FittingText(const QStringList& forms, const QFontMetrics& metrics, int width) {
    for (const QString& form : forms)
        if (metrics.horizontalAdvance(form) <= width) return form;
    QStringList words = forms.constLast().split(QLatin1Char(' '));
    while (words.size() > 1) {
        words.removeLast();
        const QString cut = words.join(QLatin1Char(' ')) + QStringLiteral(" …");
        if (metrics.horizontalAdvance(cut) <= width) return cut;
    }
    return words.constFirst();
}

QSize OnScreen(const QWidget* widget, QSize wanted) {
    const QWidget* parent = widget->parentWidget() ? widget->parentWidget()->window() : widget->window();
    const QScreen* screen = parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen) return wanted;
    // The frame is known only once a window is shown: the parent's stands in for the dialog's.
    const QSize frame = parent->isVisible() ? parent->frameGeometry().size() - parent->geometry().size() : QSize();
    return wanted.boundedTo(screen->availableGeometry().size() - frame);
}

namespace {

// Qt's start size of its file dialog with the handheld's font, the size it keeps at 100 %.
constexpr QSize kFileDialogSize(520, 340);

}  // namespace

void FitFileDialog(QFileDialog& dialog) {
    dialog.resize(OnScreen(&dialog, Px(kFileDialogSize).expandedTo(dialog.sizeHint())));
    // The columns Qt gives a new dialog, measured in the font in force; a width the user chose
    // at a larger zoom is kept.
    const QFontMetrics metrics(dialog.font());
    if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const int widths[] = {metrics.horizontalAdvance(QStringLiteral("wwwwwwwwwwwwwwwwwwwwwwwwww")),
                              metrics.horizontalAdvance(QStringLiteral("128.88 GB")),
                              metrics.horizontalAdvance(QStringLiteral("mp3Folder")),
                              10 * metrics.horizontalAdvance(QStringLiteral("mp3Folder")) / 3};
        QHeaderView* header = files->header();
        for (int column = 0; column < header->count() && column < 4; ++column)
            header->resizeSection(column, std::max(header->sectionSize(column), widths[column]));
    }
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")); splitter && splitter->count() == 2) {
        QList<int> sizes = splitter->sizes();
        const int places = Px(kFileDialogSize.width() / 4);
        if (sizes[0] > 0 && sizes[0] < places) {
            sizes[1] += sizes[0] - places;
            sizes[0] = places;
            splitter->setSizes(sizes);
        }
    }
}

}  // namespace datolino::look
