#pragma once
#include <QSize>
#include <QString>
#include <QStringList>

class QFileDialog;
class QFontMetrics;
class QWidget;

namespace datolino::look {

// The longest of Forms (longest first) that fits Width; failing all, the last one cut after a
// whole word with " …": a note is never cut inside a word.
QString FittingText(const QStringList& forms, const QFontMetrics& metrics, int width);

// Wanted, but no larger than the screen's available area leaves a window of Widget (opened over
// its parent's window, with a frame like that window's): at a high zoom on a small screen a
// dialog's buttons stay on the screen.
QSize OnScreen(const QWidget* widget, QSize wanted);

// Qt's own file dialog at the zoom in force: the size, the file list's columns and the places
// beside it grow with the font, and never beyond the screen.
void FitFileDialog(QFileDialog& dialog);

}  // namespace datolino::look
