#pragma once
#include <QLayout>
#include <QList>
#include <QRect>

namespace datolino::look {

// Places each widget exactly where the dialog's layout table puts it at the dialog's start size
// (both scaled by the zoom in force); a larger dialog moves or stretches a widget by the extra
// width and height as its anchors say. The start size is also the smallest size, where the screen
// holds it; on a smaller screen the table is squeezed to the room there is.
class AnchorLayout : public QLayout {
public:
    enum Anchor {
        Fixed = 0,
        GrowWidth = 1,    // the extra width is added to the widget's width
        GrowHeight = 2,   // the extra height is added to its height
        FollowRight = 4,  // it moves right by the extra width
        FollowBottom = 8  // it moves down by the extra height
    };

    AnchorLayout(QWidget* parent, QSize startSize);
    ~AnchorLayout() override;

    void addWidget(QWidget* widget, QRect start, int anchors = Fixed);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QSize shownSize() const;

    struct Entry {
        QLayoutItem* item;
        QRect start;
        int anchors;
    };
    QSize startSize_;
    QList<Entry> entries_;
};

}  // namespace datolino::look
