#pragma once
// Status bar with fixed-width panels, some of them drawn by their owner.
#include <QStatusBar>
#include <QString>
#include <QVector>

#include <functional>

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget *parent = nullptr);

    // Adds a panel of the given width; owner-drawn panels are painted by
    // the drawPanel callback instead of showing their text.
    void addPanel(int width, bool ownerDrawn = false);
    int panelCount() const { return int(panels_.size()); }
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    void setPanelOwnerDrawn(int panel, bool ownerDrawn);
    // Shown when the pointer rests on the panel; empty: none.
    void setPanelToolTip(int panel, const QString &text);
    QRect panelRect(int panel) const;

    std::function<void(QPainter &, int, const QRect &)> drawPanel;

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;

private:
    struct Panel {
        int width = 0;
        bool ownerDrawn = false;
        QString text;
        QString toolTip;
    };
    QVector<Panel> panels_;
};
