#include "app/ui/unit_error.h"

#include "app/caption.h"
#include "app/ui/unit_main.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

Tform_error *form_error = nullptr;

namespace {

void requestErrorClear()
{
    // The cyclic poller turns the request into "EC".
    if (Form1)
        Form1->link().error_clear_request = true;
}

} // namespace

Tform_error::Tform_error(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_error"));
    setWindowTitle(messageBoxCaption());
    // A fixed window without title-bar buttons: it ends through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog frame
    xlb_error = new QLabel(this);
    xlb_error->setObjectName(QStringLiteral("xlb_error"));
    xlb_error->setAlignment(Qt::AlignCenter);
    xlb_error->setWordWrap(true);
    xlb_error->setAutoFillBackground(true);
    xlb_error->setMinimumSize(360, 90);
    lay->addWidget(xlb_error);
    auto *buttons = new QHBoxLayout;
    btnok = new QPushButton(QStringLiteral("OK"), this);
    btnok->setObjectName(QStringLiteral("btnok"));
    btnclear = new QPushButton(QStringLiteral("Clear"), this);
    btnclear->setObjectName(QStringLiteral("btnclear"));
    buttons->addStretch();
    buttons->addWidget(btnok);
    buttons->addWidget(btnclear);
    buttons->addStretch();
    lay->addLayout(buttons);
    connect(btnok, &QPushButton::clicked, this, &Tform_error::btnokClick);
    connect(btnclear, &QPushButton::clicked, this, &Tform_error::btnclearClick);
}

void Tform_error::showEvent(QShowEvent *e)
{
    FormShow();
    QDialog::showEvent(e);
    if (parentWidget())
        move(parentWidget()->window()->frameGeometry().center() - rect().center());
}

void Tform_error::FormShow()
{
    // The window has no caption of its own: the program's name, as on the
    // message boxes, rather than an empty title bar.
    setWindowTitle(messageBoxCaption());
    btnclear->setVisible(show_clear);
    xlb_error->setText(error_text);
    QPalette pal = xlb_error->palette();
    pal.setColor(QPalette::Window, error_color);
    pal.setColor(QPalette::WindowText, font_color);
    xlb_error->setPalette(pal);
}

void Tform_error::btnokClick()
{
    if (form_type == 0)
        requestErrorClear();
    done(QDialog::Accepted);
}

void Tform_error::btnclearClick()
{
    requestErrorClear();
    done(QDialog::Accepted);
}

void Tform_error::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        btnokClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Tform_error::setVisible(bool visible)
{
    if (visible && isVisible() && asking_) {
        // A notice (the link runs on beneath the question) waits for the
        // answer; the question keeps its text and stays modal, whatever the
        // notice's caller set.
        waiting_notice_ = fields();
        take(asked_);
        setAttribute(Qt::WA_ShowModal, true);
        FormShow();
        return;
    }
    // Shown again while open: no show event comes, so the fields are applied
    // here.
    if (visible && isVisible())
        FormShow();
    QDialog::setVisible(visible);
}

int Tform_error::exec()
{
    // A notice still open is not modal, and a visible window cannot become
    // modal: it closes first and opens again for this caller. A controller
    // error must hold the window, else its OK would clear an error that the
    // operator saw only as the notice before it.
    if (isVisible() && !isModal())
        hide();
    asked_ = fields();
    asking_ = true;
    const QPointer<Tform_error> alive(this);
    const int result = QDialog::exec();
    if (!alive)
        return result;
    asking_ = false;
    if (waiting_notice_) {
        take(*waiting_notice_);
        waiting_notice_.reset();
        setModal(false);
        show();
    }
    return result;
}

Tform_error::Fields Tform_error::fields() const
{
    return {form_type, show_clear, error_text, error_color, font_color};
}

void Tform_error::take(const Fields &f)
{
    form_type = f.form_type;
    show_clear = f.show_clear;
    error_text = f.error_text;
    error_color = f.error_color;
    font_color = f.font_color;
}
