#pragma once
// A row of controls that wraps onto further lines when the window is too
// narrow for it, so that a long row of buttons never holds the window wider
// than the screen. Items keep their preferred size; leading items stand at
// the left of their line, trailing ones at the right (as after a stretch).
// A group that must stay together goes in as one widget.
#include <QLayout>
#include <QList>

class WrapRowLayout : public QLayout {
public:
    explicit WrapRowLayout(QWidget *parent = nullptr);
    ~WrapRowLayout() override;

    void addTrailingWidget(QWidget *w);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Entry {
        QLayoutItem *item;
        bool trailing;
    };
    // Places the items in rect (only measures when apply is false) and
    // returns the height the lines take.
    int arrange(const QRect &rect, bool apply) const;
    int gap() const;

    QList<Entry> entries;
};
