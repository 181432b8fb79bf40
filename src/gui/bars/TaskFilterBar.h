#pragma once
#include <string>

#include "gui/look/TBar.h"

class QCheckBox;
class QComboBox;

namespace datolino {

class NameList;

// The filter of the task and search views: "Erl. zei." (show done tasks too) and the category
// box. The box always shows the category filter in force.
class TaskFilterBar : public TBar {
    Q_OBJECT
public:
    explicit TaskFilterBar(QWidget* parent);

    // After a load, failed or not: the file's categories, the filter back to every category.
    void ResetCategories(const NameList& categories);
    // After the file was read again: its categories, the chosen one kept while it is still there.
    void RefillCategories(const NameList& categories);
    const std::string& Category() const { return category_; }
    bool ShowDone() const;

Q_SIGNALS:
    // The user chose a category; Category() already holds it.
    void categoryChosen();
    void showDoneClicked();

private:
    void takeChosenCategory();

    QCheckBox* showDoneBox_;
    QComboBox* categoryBox_;
    std::string category_;
};

}  // namespace datolino
