#include "gui/yearview/YearListModel.h"

#include "core/daytexts/SpokenDay.h"
#include "gui/look/QtText.h"
#include "gui/session/WindowSession.h"

namespace datolino {

YearListModel::YearListModel(const WindowSession& session, QObject* parent) : QAbstractTableModel(parent), session_(session) {}

void YearListModel::setList(YearList list) {
    beginResetModel();
    if (list.year != holidays_.Year()) holidays_ = HolidayYear(list.year);
    list_ = std::move(list);
    endResetModel();
}

YearRowView YearListModel::rowView(int row) const {
    return DescribeYearRow(list_, row, session_.calendar(), holidays_, session_.region(), session_.today());
}

int YearListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.RowCount(); }

int YearListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant YearListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::AccessibleTextRole || role == Qt::AccessibleDescriptionRole) return spoken(index, role);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case LabelColumn: return Q(DayLabel(list_.DateOfRow(index.row())));
        case IdsColumn: return Q(list_.EntryListText(index.row()));
        default: return Q(rowView(index.row()).text);
    }
}

QVariant YearListModel::spoken(const QModelIndex& index, int role) const {
    // A screen reader hears in words what the grid says by abbreviations and colours.
    const Day d = list_.DateOfRow(index.row());
    if (role == Qt::AccessibleDescriptionRole)
        return Q(SpokenMarks(d, holidays_, session_.region(), d == session_.today()));
    switch (index.column()) {
        case LabelColumn: return Q(SpokenDate(d));
        case IdsColumn: return {};
        default: return Q(SpokenYearRow(rowView(index.row())));
    }
}

Qt::ItemFlags YearListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // The date columns are fixed: they are never selected on their own.
    if (index.column() != EntryColumn) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace datolino
