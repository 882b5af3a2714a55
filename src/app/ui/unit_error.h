#pragma once
// Window Tform_error (single instance form_error): the shared error and
// notice window. Callers set the public fields, then show it modally or
// non-modally.
#include <QColor>
#include <QDialog>

#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;

class Tform_error : public QDialog {
    Q_OBJECT
public:
    explicit Tform_error(QWidget *parent = nullptr);

    int form_type = 0;       // 0: OK also requests a controller error clear
    bool show_clear = false; // Clear button shown
    QString error_text;
    QColor error_color = Qt::blue;
    QColor font_color = Qt::white;

    QLabel *xlb_error;
    QPushButton *btnok;
    QPushButton *btnclear;

    void FormShow();
    void btnokClick();
    void btnclearClick();
    // The window serves notices and controller errors alike, so it may be
    // open already when a caller shows it: a notice's text and colours are
    // shown then too, and exec() holds it modally. A notice that comes while
    // exec() waits for the answer to a controller error is shown after that
    // answer: the error's text, colours and meaning of OK stay until then.
    void setVisible(bool visible) override;
    int exec() override;

protected:
    void showEvent(QShowEvent *e) override;
    // Escape pressed by the operator does what OK does: the window has no
    // other way out for the keyboard. Any other end (a close, the program
    // shutting down) acknowledges nothing: no controller error is cleared
    // that nobody confirmed.
    void keyPressEvent(QKeyEvent *e) override;

private:
    struct Fields {
        int form_type = 0;
        bool show_clear = false;
        QString error_text;
        QColor error_color, font_color;
    };
    Fields fields() const;
    void take(const Fields &f);

    bool asking_ = false; // exec() waits for an answer
    Fields asked_;        // what it asks
    std::optional<Fields> waiting_notice_;
};

extern Tform_error *form_error;
