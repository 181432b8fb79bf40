#include "gui/lists/SearchView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/lists/Search.h"
#include "gui/bars/TaskFilterBar.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/TBar.h"
#include "gui/session/Session.h"

namespace datolino {

SearchView::SearchView(Session& session, const TaskFilterBar& filter, QWidget* parent)
    : RecordListView(
          session, QStringLiteral("sgFind"),
          [&session](std::uint32_t record, int column) -> QString {
              const auto row = SearchRowOf(session.Dates(), record);
              if (!row) return QString();
              return column == RecordListModel::MarkerColumn ? Q(row->marker) : Q(row->text);
          },
          [&session](std::uint32_t record) -> std::optional<RecordRowLook> {
              const auto row = SearchRowOf(session.Dates(), record);
              if (!row) return std::nullopt;
              return RecordRowLook{Q(row->marker), Q(row->text), row->done};
          },
          parent),
      filter_(filter) {
    setObjectName(QStringLiteral("searchView"));
    searchBar_ = new TBar(QStringLiteral("pnFind"), true, true, this);
    searchButton_ = look::MakeBarButton(QStringLiteral("Suche:"), searchBar_);
    searchButton_->setObjectName(QStringLiteral("bnFind"));
    searchEdit_ = new QLineEdit(searchBar_);
    searchEdit_->setObjectName(QStringLiteral("edFind"));
    searchEdit_->setFrame(false);
    searchBar_->row()->addWidget(searchButton_);
    searchBar_->row()->addWidget(look::MakeLine(Qt::Vertical, searchBar_));
    searchBar_->row()->addWidget(searchEdit_, 1);
    connect(searchButton_, &QPushButton::clicked, this, [this] { this->session().Guarded([this] { Search(); }); });
    connect(searchEdit_, &QLineEdit::returnPressed, this, [this] { this->session().Guarded([this] { Search(); }); });
}

void SearchView::Search() {
    Clear();
    const SearchResult result = SearchEntries(session().Dates(), searchEdit_->text().toStdString(),
                                              session().Calendars(), filter_.ShowDone(), filter_.Category(),
                                              session().Collator());
    SetRecords(result.records);
    if (!result.badDates.empty()) session().ShowMessage(Q(BadDatesMessage(result.badDates)));
}

void SearchView::Repeat() {
    if (searchEdit_->text().isEmpty())
        Clear();
    else
        Search();
}

}  // namespace datolino
