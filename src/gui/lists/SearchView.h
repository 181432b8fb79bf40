#pragma once
#include "gui/lists/RecordListView.h"

class QLineEdit;
class QPushButton;

namespace datolino {

class ViewBar;
class TaskFilterBar;

// The search: its search bar (placed by the window above the shared bars) and the hits of the
// last search that pass the filter bar's switches.
class SearchView : public RecordListView {
    Q_OBJECT
public:
    SearchView(WindowSession& session, const TaskFilterBar& filter, QWidget* parent);
    ViewBar* searchBar() const { return searchBar_; }
    // Strg+F: the cursor in the search field, its text selected for a new word.
    void focusSearchField();
    // Searches for the edit's text with the filter as it is now.
    void search();
    // After the file was read again: the search once more, its hits pointing into the new file.
    void repeat();

private:
    const TaskFilterBar& filter_;
    ViewBar* searchBar_;
    QPushButton* searchButton_;
    QLineEdit* searchEdit_;
};

}  // namespace datolino
