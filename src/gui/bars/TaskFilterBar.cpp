#include "gui/bars/TaskFilterBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>

#include "core/appfile/AppointmentFile.h"
#include "core/lists/ViewFilter.h"
#include "gui/look/DropDown.h"
#include "gui/look/QtText.h"

namespace datolino {

TaskFilterBar::TaskFilterBar(QWidget* parent)
    : TBar(QStringLiteral("pnTask"), true, true, parent), category_(kAllCategories) {
    showDoneBox_ = new QCheckBox(QStringLiteral("Erl. zei. "), this);
    showDoneBox_->setObjectName(QStringLiteral("cbErl"));
    showDoneBox_->setFixedWidth(57);
    categoryBox_ = new QComboBox(this);
    categoryBox_->setObjectName(QStringLiteral("cbTask"));
    look::SetUpDropDown(categoryBox_);
    row()->addSpacing(2);
    row()->addWidget(showDoneBox_);
    row()->addWidget(categoryBox_, 1);
    connect(showDoneBox_, &QCheckBox::clicked, this, &TaskFilterBar::showDoneClicked);
    connect(categoryBox_, &QComboBox::activated, this, [this] {
        takeChosenCategory();
        Q_EMIT categoryChosen();
    });
    ResetCategories(NameList{});
}

void TaskFilterBar::ResetCategories(const NameList& categories) {
    const QSignalBlocker block(categoryBox_);  // the program's own choice runs no handler
    categoryBox_->clear();
    for (const std::string& item : CategoryBoxItems(categories)) categoryBox_->addItem(Q(item));
    // The one entry the program adds: the user can always return to every category.
    const QString all = Q(kAllCategories);
    if (categoryBox_->findText(all, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) categoryBox_->insertItem(0, all);
    categoryBox_->setCurrentIndex(categoryBox_->findText(all, Qt::MatchExactly | Qt::MatchCaseSensitive));
    category_ = kAllCategories;
}

void TaskFilterBar::RefillCategories(const NameList& categories) {
    const std::string kept = category_;
    ResetCategories(categories);
    const int index = categoryBox_->findText(Q(kept), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return;
    const QSignalBlocker block(categoryBox_);
    categoryBox_->setCurrentIndex(index);
    category_ = kept;
}

bool TaskFilterBar::ShowDone() const { return showDoneBox_->isChecked(); }

void TaskFilterBar::takeChosenCategory() {
    if (categoryBox_->currentIndex() >= 0) category_ = categoryBox_->currentText().toStdString();
}

}  // namespace datolino
