/*
 * A framed panel that draws a caption on a filled colour and emits clicked when the left button is
 * released inside it.
 */
#pragma once
#include <QColor>
#include <QFrame>

// A plain panel with a centred caption; it reports clicks.
class CaptionPanel : public QFrame {
    Q_OBJECT
public:
    explicit CaptionPanel(const QString &caption, QWidget *parent = nullptr);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString m_caption;
    // Fill colour; setColor compares against it to skip repaints.
    QColor m_color;
};
