#include "gui/reload/LiveReload.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include "gui/look/Fit.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/Zoom.h"
#include "gui/reload/FileWatcher.h"
#include "gui/session/WindowSession.h"

namespace datolino {

LiveReload::LiveReload(WindowSession& session, std::function<void()> refreshViews,
                       std::function<std::vector<SkippedRecord>()> skipped, QWidget* noteParent)
    : QObject(noteParent),
      session_(session),
      refreshViews_(std::move(refreshViews)),
      skipped_(std::move(skipped)),
      watcher_(new FileWatcher(this)) {
    note_ = look::MakeBarLabel(noteParent, false, Qt::AlignLeft);
    note_->setObjectName(QStringLiteral("reloadNote"));
    note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    note_->installEventFilter(this);
    look::OnZoom(note_, [this] { note_->setFixedHeight(look::Px(18)); });
    QPalette palette = note_->palette();
    palette.setColor(QPalette::WindowText, look::Ink(palette, look::kRed, palette.color(QPalette::Window)));
    note_->setPalette(palette);
    note_->hide();
    retry_.setSingleShot(true);
    retry_.setInterval(500);
    connect(&retry_, &QTimer::timeout, this, &LiveReload::reload);
    connect(watcher_, &FileWatcher::settled, this, &LiveReload::reload);
}

void LiveReload::opened() {
    retry_.stop();
    watcher_->watch(session_.loadedFile());
    goodSince_ = session_.now();
    failure_.clear();
    skippedRecords_ = skipped_();  // the opened file's, as a reload of it would say
    showNote();
}

void LiveReload::setQuietPeriod(int ms) { watcher_->setQuietPeriod(ms); }

void LiveReload::setServerNote(const QString& note, const QString& brief, const QString& details) {
    serverNote_ = {note, brief.isEmpty() ? note : brief, details};
    showNote();
}

void LiveReload::reload() {
    if (session_.loadedFile().isEmpty()) return;
    // A dialog may hold records or calendars of the state it was opened on; the reload waits.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        retry_.start();
        return;
    }
    try {
        session_.reload();
    } catch (const std::bad_alloc&) {
        failure_ = QStringLiteral("Nicht genug Speicher.");
        showNote();
        Q_EMIT reloadFinished();
        return;
    } catch (const std::exception& e) {
        failure_ = QString::fromUtf8(e.what());
        showNote();
        Q_EMIT reloadFinished();
        return;
    }
    session_.setQuiet(true);
    refreshViews_();
    session_.setQuiet(false);
    goodSince_ = session_.now();
    failure_.clear();
    skippedRecords_ = skipped_();
    showNote();
    Q_EMIT reloadFinished();
}

bool LiveReload::eventFilter(QObject* watched, QEvent* event) {
    if (watched == note_ && event->type() == QEvent::Resize) fitNote();
    return QObject::eventFilter(watched, event);
}

void LiveReload::showNote() {
    QStringList full, brief, details;
    if (!serverNote_[0].isEmpty()) {
        full << serverNote_[0];
        brief << serverNote_[1];
        if (!serverNote_[2].isEmpty()) details << serverNote_[2];
    }
    if (!failure_.isEmpty()) {
        const QString time = goodSince_.toString(QStringLiteral("HH:mm"));
        full << QStringLiteral("Datei nicht lesbar – Stand von %1").arg(time);
        brief << QStringLiteral("Nicht lesbar, Stand %1").arg(time);
        details << failure_;
    }
    if (!skippedRecords_.empty()) {
        const auto n = static_cast<qsizetype>(LeftOutCount(skippedRecords_));
        const auto values = static_cast<qsizetype>(skippedRecords_.size()) - n;
        if (n > 0) {
            full << (n == 1 ? QStringLiteral("1 Datensatz übersprungen") : QStringLiteral("%1 Datensätze übersprungen").arg(n));
            brief << QStringLiteral("%1 übersprungen").arg(n);
        }
        if (values > 0) {
            full << (values == 1 ? QStringLiteral("1 Wert übergangen") : QStringLiteral("%1 Werte übergangen").arg(values));
            brief << QStringLiteral("%1 übergangen").arg(values);
        }
        details << Q(SkippedRecordsMessage(skippedRecords_));
    }
    if (!session_.loadedFile().isEmpty() && session_.calendar().RecordCount() == 0) {
        full << QStringLiteral("Die Datei enthält keine Termine oder Aufgaben.");
        brief << QStringLiteral("Keine Termine oder Aufgaben");
        details << QStringLiteral("Die Datei „%1“ enthält keine Termine oder Aufgaben.").arg(session_.loadedFile());
    }
    const QString separator = QStringLiteral(" · ");
    noteForms_ = {full.join(separator), brief.join(separator)};
    note_->setToolTip(details.join(QStringLiteral("\n\n")));
    // The tooltip's reasons (which file of a folder is broken) for those who cannot point at the note.
    note_->setAccessibleDescription(note_->toolTip());
    note_->setVisible(!full.isEmpty());
    fitNote();
}

void LiveReload::fitNote() {
    if (noteForms_.constFirst().isEmpty()) {
        note_->clear();
        return;
    }
    // A little room at the right edge, as the today line has at its left.
    const int width = note_->width() - look::Px(4);
    note_->setText(QLatin1Char(' ') + look::FittingText(noteForms_, QFontMetrics(note_->font()), width));
}

}  // namespace datolino
