#include "gui/bars/TaskFilterBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>

#include "core/lists/ViewFilter.h"
#include "gui/look/DropDown.h"
#include "gui/look/QtText.h"
#include "gui/look/Zoom.h"

namespace datolino {

TaskFilterBar::TaskFilterBar(QWidget* parent)
    : ViewBar(QStringLiteral("taskFilterBar"), true, true, parent), category_(kAllCategories) {
    showDoneBox_ = new QCheckBox(QStringLiteral("Erl. zei. "), this);
    showDoneBox_->setObjectName(QStringLiteral("showDoneBox"));
    look::OnZoom(showDoneBox_, [this] { showDoneBox_->setFixedWidth(look::Px(57)); });
    categoryBox_ = new QComboBox(this);
    categoryBox_->setObjectName(QStringLiteral("categoryBox"));
    categoryBox_->setAccessibleName(QStringLiteral("Kategorie"));
    look::SetUpDropDown(categoryBox_);
    auto* margin = new QWidget(this);
    look::OnZoom(margin, [margin] { margin->setFixedWidth(look::Px(2)); });
    row()->addWidget(margin);
    row()->addWidget(showDoneBox_);
    row()->addWidget(categoryBox_, 1);
    connect(showDoneBox_, &QCheckBox::clicked, this, &TaskFilterBar::showDoneClicked);
    connect(categoryBox_, &QComboBox::activated, this, [this] {
        takeChosenCategory();
        Q_EMIT categoryChosen();
    });
    resetCategories({});
}

void TaskFilterBar::resetCategories(const std::vector<std::string>& categories) {
    const QSignalBlocker block(categoryBox_);  // the program's own choice runs no handler
    categoryBox_->clear();
    for (const std::string& item : categories) categoryBox_->addItem(Q(item));
    // The one entry the program adds: the user can always return to every category.
    const QString all = Q(kAllCategories);
    if (categoryBox_->findText(all, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) categoryBox_->insertItem(0, all);
    categoryBox_->setCurrentIndex(categoryBox_->findText(all, Qt::MatchExactly | Qt::MatchCaseSensitive));
    category_ = kAllCategories;
}

void TaskFilterBar::refillCategories(const std::vector<std::string>& categories) {
    const std::string kept = category_;
    resetCategories(categories);
    const int index = categoryBox_->findText(Q(kept), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return;
    const QSignalBlocker block(categoryBox_);
    categoryBox_->setCurrentIndex(index);
    category_ = kept;
}

bool TaskFilterBar::showDone() const { return showDoneBox_->isChecked(); }

void TaskFilterBar::takeChosenCategory() {
    if (categoryBox_->currentIndex() >= 0) category_ = categoryBox_->currentText().toStdString();
}

}  // namespace datolino
