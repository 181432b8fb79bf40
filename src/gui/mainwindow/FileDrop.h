#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace datolino {

// What a drop onto the window asks for: one file to open, or the reason it is refused.
struct DropChoice {
    QString file;
    QString refusal;
};

// One local file named as a kind of calendar's files are (.dbdat, .ics) or one folder is opened
// (see CalendarKinds); several files, another type or a remote address are refused with a German
// message.
DropChoice ChooseDroppedFile(const QList<QUrl>& urls);

// Lets Window take dropped files: Open gets the file (as "Datei" → "Öffnen" gets it from its
// dialog), Refuse the message. Both run after the drop has ended, so the desktop is not kept
// waiting while a message or a load runs.
class FileDrop : public QObject {
public:
    FileDrop(QWidget* window, std::function<void(const QString&)> open, std::function<void(const QString&)> refuse);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> open_;
    std::function<void(const QString&)> refuse_;
};

}  // namespace datolino
