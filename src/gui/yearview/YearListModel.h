#pragma once
#include <QAbstractTableModel>
#include <optional>

#include "core/daytexts/YearRowView.h"
#include "core/holidays/Holidays.h"
#include "core/yearlist/YearList.h"

namespace datolino {

class WindowSession;

// The year list as a table: column 0 the day label, column 1 the hidden entry list, column 2 the
// entries. The rows are drawn from the core's description of each day.
class YearListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { LabelColumn = 0, IdsColumn = 1, EntryColumn = 2 };

    YearListModel(const WindowSession& session, QObject* parent = nullptr);

    void setList(YearList list);
    const YearList& list() const { return list_; }
    YearRowView rowView(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant spoken(const QModelIndex& index, int role) const;

    const WindowSession& session_;
    YearList list_;
    HolidayYear holidays_{0};  // of the list's year
};

}  // namespace datolino
