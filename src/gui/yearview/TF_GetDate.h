#pragma once
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QSpinBox;

namespace datolino {

// "Gehe zu": asks for a date to go to, starting at Start (today when Start is not valid).
class TF_GetDate : public QDialog {
    Q_OBJECT
public:
    explicit TF_GetDate(QWidget* parent, const QDate& start = QDate());
    QDate Chosen() const;

    QCalendarWidget* cal;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeTypedYear();

    QSpinBox* yearEdit_ = nullptr;
    int yearAtEditStart_ = 0;
};

}  // namespace datolino
