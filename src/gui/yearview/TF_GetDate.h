#pragma once
#include <QDate>
#include <QDialog>

class QCalendarWidget;

namespace datolino {

// Asks for a date to go to. It always opens at 11.12.2010, the date of its layout.
class TF_GetDate : public QDialog {
    Q_OBJECT
public:
    explicit TF_GetDate(QWidget* parent);
    QDate Chosen() const;

    QCalendarWidget* cal;
};

}  // namespace datolino
