// The step pictures: loading (letterboxed to the view's proportion), the
// part-in-work circle, keeping the picture of the step before, and the
// second view as a picture or a rich text.
#include "sequencer/ui/unit_seq_edit.h"

#include "platform/ui/rtfio.h"
#include "sequencer/step_picture_geometry.h"
#include "sequencer/ui/colour_picker.h"
#include "sequencer/ui/resize_bitmap.h"
#include "sequencer/ui/rich_text_bar.h"
#include "sequencer/ui/step_image.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

#include <cmath>

namespace {

// The decoder is chosen by the extension alone.
QByteArray decoderFor(const QString &file_name)
{
    const QString ext = QFileInfo(file_name).suffix().toLower();
    if (ext == QLatin1String("bmp"))
        return "bmp";
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return "jpeg";
    if (ext == QLatin1String("png"))
        return "png";
    return {};
}

int scaled(int v, int to, int from)
{
    return int(std::lround(double(v) * to / from));
}

// The picture on its white letterbox canvas, scaled to the bitmap size.
// The canvas is never made at its own size: the picture is scaled once
// and placed where the canvas would have put it, so a very large picture
// costs no larger canvas.
QImage letterboxed(const QImage &picture)
{
    const LetterboxCanvas canvas = letterbox_canvas(picture.width(), picture.height());
    if (canvas.width == step_bitmap_width && canvas.height == step_bitmap_height)
        return picture.convertToFormat(QImage::Format_RGB888);
    const QRect target(scaled(canvas.x, step_bitmap_width, canvas.width),
                       scaled(canvas.y, step_bitmap_height, canvas.height),
                       std::max(1, scaled(picture.width(), step_bitmap_width, canvas.width)),
                       std::max(1, scaled(picture.height(), step_bitmap_height, canvas.height)));
    QImage out(step_bitmap_width, step_bitmap_height, QImage::Format_RGB888);
    out.fill(Qt::white);
    QImage fitted = picture;
    ResizeBitmap(fitted, target.width(), target.height());
    QPainter(&out).drawImage(target.topLeft(), fitted);
    return out;
}

} // namespace

bool Tform_seq_edit::load_picture(const QString &file_name, StepImage *target)
{
    const QByteArray decoder = decoderFor(file_name);
    if (decoder.isEmpty())
        return false;
    QImageReader reader(file_name, decoder);
    reader.setDecideFormatFromContent(false);
    const QImage picture = reader.read();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return false; // the view keeps its picture
    // Transparent parts show white, as on the canvas.
    QImage opaque(picture.size(), QImage::Format_RGB888);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, picture);
    target->setPicture(letterboxed(opaque));
    return true;
}

void Tform_seq_edit::draw_circle(StepImage *image, int x, int y, int size, int colour)
{
    image->setCircle(circle_on_bitmap(x, y, size), colour_from_windows(colour));
}

void Tform_seq_edit::xcb_show_circleClick(int n)
{
    ts_pic1[n]->setPicture(ts_pic1_backup[n]);
    ts_pic1[n]->clearCircle();
    if (!cb_show_circle[n]->isChecked())
        return;
    // The common colour is the copy's: the global picker reaches it only
    // when the sequence is saved or loaded.
    const seq_step_type &st = sequencer.step[n];
    const int colour = sequencer.individual_color ? st.circle_color : sequencer.circle_color;
    draw_circle(ts_pic1[n], st.circlex, st.circley, st.circlesize, colour);
}

void Tform_seq_edit::Image1MouseDown(int n, QPoint at)
{
    if (!cb_show_circle[n]->isChecked())
        return;
    sequencer.step[n].circlex = at.x();
    sequencer.step[n].circley = at.y();
    xcb_show_circleClick(n);
}

void Tform_seq_edit::xcb_keep_pictureClick(int n)
{
    if (n < 2)
        return; // step 1 has no step before it
    if (cb_keep_picture[n]->isChecked()) {
        ts_pic1_backup[n] = ts_pic1_backup[n - 1];
        xcb_show_circleClick(n);
    }
}

void Tform_seq_edit::xcb_usepicture2Click(int n)
{
    const bool picture = cb_usepicture2[n]->isChecked();
    ts_pic2[n]->setVisible(picture);
    bt_load_pic2[n]->setVisible(picture);
    ts_rtf[n]->setVisible(!picture);
    ts_rtb[n]->setVisible(!picture);
    bt_load_rtf[n]->setVisible(!picture);
}

void Tform_seq_edit::xbt_load_pic1Click(int n, int view)
{
    const QString file = choose_file(&Tform_seq_edit::opendialog_picture, QString());
    if (!file.isEmpty()) {
        StepImage *target = view == 1 ? ts_pic1[n] : ts_pic2[n];
        if (load_picture(file, target) && view == 1)
            ts_pic1_backup[n] = target->picture();
    }
    // The loaded picture is the step's own from now on.
    cb_keep_picture[n]->setChecked(false);
    xcb_show_circleClick(n);
}

void Tform_seq_edit::xbt_load_rtfClick(int n)
{
    const QString file = choose_file(&Tform_seq_edit::OpenDialog_rtf, QString());
    if (file.isEmpty())
        return;
    QString error;
    if (!rtfio::load_file(file, ts_rtf[n]->document(), &error))
        QMessageBox::critical(this, windowTitle(), error);
}

void Tform_seq_edit::set_box(QCheckBox *box, bool checked, int n, void (Tform_seq_edit::*handler)(int))
{
    // As a box set by the program runs its click handler when it changes.
    if (box->isChecked() == checked)
        return;
    box->setChecked(checked);
    if (handler)
        (this->*handler)(n);
}
