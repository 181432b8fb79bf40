#include "gui/lists/SearchView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/lists/Search.h"
#include "gui/bars/TaskFilterBar.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/ViewBar.h"
#include "gui/session/WindowSession.h"

namespace datolino {

SearchView::SearchView(WindowSession& session, const TaskFilterBar& filter, QWidget* parent)
    : RecordListView(
          session, QStringLiteral("searchResults"),
          [&session](std::uint32_t record, int column) -> QString {
              const auto row = session.calendar().SearchRowOf(record);
              if (!row) return QString();
              return column == RecordListModel::MarkerColumn ? Q(row->marker) : Q(row->text);
          },
          [&session](std::uint32_t record) -> std::optional<RecordRowLook> {
              const auto row = session.calendar().SearchRowOf(record);
              if (!row) return std::nullopt;
              return RecordRowLook{Q(row->marker), Q(row->text), row->done};
          },
          parent),
      filter_(filter) {
    setObjectName(QStringLiteral("searchView"));
    grid()->setAccessibleName(QStringLiteral("Suchergebnisse"));
    searchBar_ = new ViewBar(QStringLiteral("searchBar"), true, true, this);
    searchButton_ = look::MakeBarButton(QStringLiteral("Suche:"), searchBar_);
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    searchEdit_ = new QLineEdit(searchBar_);
    searchEdit_->setObjectName(QStringLiteral("searchEdit"));
    searchEdit_->setAccessibleName(QStringLiteral("Suchbegriff"));
    searchEdit_->setFrame(false);
    searchBar_->row()->addWidget(searchButton_);
    searchBar_->row()->addWidget(look::MakeLine(Qt::Vertical, searchBar_));
    searchBar_->row()->addWidget(searchEdit_, 1);
    connect(searchButton_, &QPushButton::clicked, this, [this] { this->session().guarded([this] { search(); }); });
    connect(searchEdit_, &QLineEdit::returnPressed, this, [this] { this->session().guarded([this] { search(); }); });
}

void SearchView::focusSearchField() {
    searchEdit_->setFocus(Qt::ShortcutFocusReason);
    searchEdit_->selectAll();
}

void SearchView::search() {
    clear();
    const SearchResult result =
        session().calendar().Search(searchEdit_->text().toStdString(), filter_.showDone(), filter_.category());
    setRecords(result.records);
    if (!result.badDates.empty()) session().showMessage(Q(BadDatesMessage(result.badDates)));
}

void SearchView::repeat() {
    if (searchEdit_->text().isEmpty())
        clear();
    else
        search();
}

}  // namespace datolino
