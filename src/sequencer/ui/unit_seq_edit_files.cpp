// The copy of the sequence: a new sequence, controls into the copy and
// back, load, save, clear, and inserting and deleting steps.
#include "sequencer/ui/unit_seq_edit.h"

#include "common/whole_file.h"
#include "platform/ui/rtfio.h"
#include "sequencer/seq_edit_host.h"
#include "sequencer/seq_edit_lists.h"
#include "sequencer/seq_edit_steps.h"
#include "sequencer/sequence_file.h"
#include "sequencer/ui/colour_picker.h"
#include "sequencer/ui/step_image.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Builds a step's file name from its number and a suffix. For example, step 3 with "-1.bmp" gives
// "3-1.bmp". fill_sequence stores these names and write_pictures writes files under the same
// names, so the two agree for every step.
QString stepFile(int n, const char *suffix)
{
    return QString::number(n) + QLatin1String(suffix);
}

// A list's entry as the value it stores; no entry keeps what the copy
// holds (a value out of the list's range read from a file).
void storeIndex(const QComboBox *box, int &value, int (*from_index)(int) = nullptr)
{
    // showIndex leaves a box at -1 when the stored value has no entry in the list. This guard
    // keeps that value in the copy instead of writing -1 back over it.
    const int index = box->currentIndex();
    if (index >= 0)
        value = from_index ? from_index(index) : index;
}

// Blocking signals means showing the copy in the controls does not emit the box's change signals.
// Handlers meant for a user's pick therefore stay quiet. An index outside 0..count-1 clears the
// selection: with 3 entries, both 3 and -1 give -1.
void showIndex(QComboBox *box, int index)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// A 24-bit bitmap, written whole. The message names the file, since the
// system's reason alone ("Not a directory") does not say which one failed.
bool saveBitmap(const QImage &bitmap, const QString &file_name, QString *error)
{
    // The bitmap is encoded into memory first and then written by writeWholeFile. If encoding
    // fails, reason stays empty and the message carries only the file name.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString reason;
    if (bitmap.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP") &&
        writeWholeFile(file_name, bytes, &reason))
        return true;
    *error = QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(file_name), reason);
    return false;
}

} // namespace

// Before the step pages are built, or after free_step_pages has nulled them, there are no views to
// clear, so only the copy is reset.
void Tform_seq_edit::load_default_sequence()
{
    // A new sequence has no picture folder yet: nothing is written before
    // a file is chosen.
    sequencer_file_path.clear();
    ::load_default_sequence(sequencer);
    if (!m_built)
        return;
    for (int n = 1; n <= sequencer_joints; ++n)
        clear_step_views(n);
}

// The backup is reset along with the shown picture, so the clean copy that write_pictures saves
// matches the view. The second picture is set white and the text view is emptied, so neither kind
// of second view keeps the old step's content.
void Tform_seq_edit::clear_step_views(int n)
{
    ts_pic1_backup[n] = white_step_bitmap();
    ts_pic1[n]->setPicture(ts_pic1_backup[n]);
    ts_pic1[n]->clearCircle();
    ts_pic2[n]->setPicture(white_step_bitmap());
    ts_rtf[n]->clear();
}

// Only the controls that are not shared are read here. The shared step controls write into
// sequencer.step as soon as the user picks a value.
void Tform_seq_edit::fill_sequence()
{
    seq_type &s = sequencer;
    s.Productname = xed_product_name->text();
    s.Productno = xed_product_number->text();
    storeIndex(xcb_steps, s.steps, steps_from_index);
    s.LoadParameterFile = xcb_loadParameterFile->isChecked();
    s.Parameterfile = xlb_parameterfile->text();
    storeIndex(xcb_scans, s.scans);
    for (int i = 1; i <= seq_type::max_scans; ++i) {
        s.scan_id[i] = xed_scan[i]->text();
        s.scan_per_workpiece[i] = xcb_scan[i]->isChecked();
        storeIndex(xcb_qr[i], s.qr_function[i]);
    }
    s.circle_color = cb_circle_color->selected();
    s.individual_color = cb_individual_colors->isChecked();
    s.check_log = xcb_check_log->isChecked();
    s.check_log_path = xlb_check_log_path->text();
    storeIndex(xcb_check_log_time, s.check_log_time, check_log_time_from_index);
    storeIndex(xcb_quantity, s.quantity);
    s.supervisorunlock = xcb_supervisorunlock->isChecked();
    s.unlockpin = xed_unlockpin->text();

    // Every joint gets names, not just the steps in use. Only write_pictures limits itself to the
    // step count.
    for (int n = 1; n <= sequencer_joints; ++n) {
        seq_step_type &st = s.step[n];
        st.Picture1 = stepFile(n, "-1.bmp");
        st.keepPicture = cb_keep_picture[n]->isChecked();
        st.circle = cb_show_circle[n]->isChecked();
        st.usepicture2 = cb_usepicture2[n]->isChecked();
        st.check_bit = cb_checkbit[n]->isChecked();
        st.vacuum = cb_vacuum[n]->isChecked();
        st.autostart = cb_autostart[n]->isChecked();
        st.check_pos = cb_checkpos[n]->isChecked();
        // Exactly one of picture2 and picture2text is set. For step 2 with usepicture2, picture2
        // is "2-2.bmp" and picture2text is empty. Without it, picture2text is "2-2.rtf" and
        // picture2 is empty.
        st.picture2 = st.usepicture2 ? stepFile(n, "-2.bmp") : QString();
        st.picture2text = st.usepicture2 ? QString() : stepFile(n, "-2.rtf");
    }
}

// Reverses fill_sequence: the copy goes back into the controls, with picture and text names
// resolved against sequencer_file_path. Returns false after a message when a step's text fails to
// load. Steps before that one are already shown at that point.
bool Tform_seq_edit::show_sequence()
{
    const seq_type &s = sequencer;
    xed_product_name->setText(s.Productname);
    xed_product_number->setText(s.Productno);
    showIndex(xcb_steps, steps_index(s.steps));
    xcb_loadParameterFile->setChecked(s.LoadParameterFile);
    xlb_parameterfile->setText(s.Parameterfile);
    showIndex(xcb_scans, s.scans);
    for (int i = 1; i <= seq_type::max_scans; ++i) {
        xed_scan[i]->setText(s.scan_id[i]);
        xcb_scan[i]->setChecked(s.scan_per_workpiece[i]);
        showIndex(xcb_qr[i], s.qr_function[i]);
    }
    cb_circle_color->setSelected(s.circle_color);
    cb_individual_colors->setChecked(s.individual_color);
    xcb_check_log->setChecked(s.check_log);
    xlb_check_log_path->setText(s.check_log_path);
    showIndex(xcb_check_log_time, check_log_time_index(s.check_log_time));
    showIndex(xcb_quantity, s.quantity);
    xcb_supervisorunlock->setChecked(s.supervisorunlock);
    xed_unlockpin->setText(s.unlockpin);

    for (int n = 1; n <= sequencer_joints; ++n) {
        const seq_step_type &st = s.step[n];
        // A blank name leaves the view holding whatever picture it showed before.
        if (!st.Picture1.trimmed().isEmpty())
            load_picture(sequencer_file_path + st.Picture1, ts_pic1[n]);
        // The backup is taken right after loading and before the circle handler runs for this
        // step. It holds the loaded picture alone.
        ts_pic1_backup[n] = ts_pic1[n]->picture();
        set_box(cb_keep_picture[n], st.keepPicture, n, &Tform_seq_edit::xcb_keep_pictureClick);
        cb_show_circle[n]->setChecked(st.circle);
        xcb_show_circleClick(n);
        set_box(cb_usepicture2[n], st.usepicture2, n, &Tform_seq_edit::xcb_usepicture2Click);
        if (!st.picture2.trimmed().isEmpty())
            load_picture(sequencer_file_path + st.picture2, ts_pic2[n]);
        ts_rtf[n]->clear();
        if (!st.picture2text.isEmpty()) {
            QString error;
            if (!rtfio::load_file(sequencer_file_path + st.picture2text, ts_rtf[n]->document(), &error)) {
                // The rest of this load is skipped.
                QMessageBox::critical(this, windowTitle(), error);
                return false;
            }
        }
        cb_checkbit[n]->setChecked(st.check_bit);
        cb_vacuum[n]->setChecked(st.vacuum);
        cb_autostart[n]->setChecked(st.autostart);
        cb_checkpos[n]->setChecked(st.check_pos);
    }
    update_tab_visibility();
    // showIndex blocked the scans list's signals, so the scan rows' visibility is updated here
    // from the loaded count.
    xcb_scansChange();
    return true;
}

// ---- Load, save, clear ------------------------------------------------------------

void Tform_seq_edit::BtnOpenClick()
{
    const QString file = choose_file(&Tform_seq_edit::OpenDialogSequence, m_host->sequencer_path());
    // An empty name opens nothing.
    if (!file.isEmpty())
        open_sequence(file);
}

bool Tform_seq_edit::open_sequence(const QString &file_name)
{
    QString error;
    // The host and sequencer_filename are changed only after the load succeeds.
    if (!load_sequence_file(file_name, sequencer, sequencer_file_path, &error)) {
        QMessageBox::critical(this, windowTitle(), error);
        return false;
    }
    // The main window runs this file from now on and reads it as well, so
    // its results are never named after a file it does not run.
    m_host->take_sequence_file(file_name);
    sequencer_filename = file_name;
    show_sequence();
    // Tab 0 is the general page, which shown_step never maps to a step.
    pc_sequencer->setCurrentIndex(0);
    return true;
}

void Tform_seq_edit::BtnSaveClick()
{
    // Only the file name of the current sequence is offered, not its folder.
    const QString file = choose_file(&Tform_seq_edit::SaveDialogSequence, m_host->sequencer_path(),
                                     QFileInfo(sequencer_filename).fileName());
    if (file.isEmpty())
        return;
    // The copy must hold the controls' current state before it is written.
    fill_sequence();
    Save_Sequence_File(file);
}

bool Tform_seq_edit::Save_Sequence_File(const QString &file_name)
{
    const SequenceSaveResult r =
        save_sequence_file(file_name, sequencer, [this](const QString &folder, QString *error) {
            return write_pictures(folder, error);
        });
    // The folder is taken whenever the result names one, even when the save fails. Later picture
    // paths resolve against it.
    if (!r.folder.isEmpty())
        sequencer_file_path = r.folder;
    if (!r.ok)
        QMessageBox::critical(this, windowTitle(), r.error);
    return r.ok;
}

bool Tform_seq_edit::write_pictures(const QString &folder, QString *error)
{
    // Only the steps in use get files, counted from the steps list and capped at sequencer_joints.
    const int steps = steps_from_index(xcb_steps->currentIndex());
    for (int n = 1; n <= steps && n <= sequencer_joints; ++n) {
        // The clean picture: the circle is drawn at run time.
        if (!saveBitmap(ts_pic1_backup[n], folder + stepFile(n, "-1.bmp"), error))
            return false;
        // usepicture2 was just set from the checkbox by fill_sequence. The file written therefore
        // matches the name stored in the copy.
        const bool ok = sequencer.step[n].usepicture2
                            ? saveBitmap(ts_pic2[n]->picture(), folder + stepFile(n, "-2.bmp"), error)
                            : rtfio::save_file(folder + stepFile(n, "-2.rtf"), ts_rtf[n]->document(), error);
        if (!ok)
            return false;
    }
    return true;
}

void Tform_seq_edit::BitBtn2Click()
{
    // Nothing is reset unless the user confirms.
    if (!confirm(60, 62))
        return;
    load_default_sequence();
    // Cleared so that the next save offers no file name.
    sequencer_filename.clear();
    show_sequence();
    pc_sequencer->setCurrentIndex(0);
}

// ---- Insert and delete ------------------------------------------------------------

void Tform_seq_edit::copy_step(const StepMove &m)
{
    // Copies one step's data and all of its page's controls onto another step. The rich text is
    // copied by serialising the source document and reading it into the target's document.
    sequencer.step[m.to] = sequencer.step[m.from];
    ts_pic1[m.to]->copyFrom(*ts_pic1[m.from]);
    ts_pic1_backup[m.to] = ts_pic1_backup[m.from];
    ts_pic2[m.to]->setPicture(ts_pic2[m.from]->picture());
    rtfio::read(rtfio::write(ts_rtf[m.from]->document()), ts_rtf[m.to]->document());
    set_box(cb_keep_picture[m.to], cb_keep_picture[m.from]->isChecked(), m.to,
            &Tform_seq_edit::xcb_keep_pictureClick);
    set_box(cb_show_circle[m.to], cb_show_circle[m.from]->isChecked(), m.to,
            &Tform_seq_edit::xcb_show_circleClick);
    set_box(cb_usepicture2[m.to], cb_usepicture2[m.from]->isChecked(), m.to,
            &Tform_seq_edit::xcb_usepicture2Click);
    cb_checkbit[m.to]->setChecked(cb_checkbit[m.from]->isChecked());
    cb_vacuum[m.to]->setChecked(cb_vacuum[m.from]->isChecked());
    cb_autostart[m.to]->setChecked(cb_autostart[m.from]->isChecked());
    cb_checkpos[m.to]->setChecked(cb_checkpos[m.from]->isChecked());
}

void Tform_seq_edit::BtInsertStepClick()
{
    // Tab 0 and the template tab give 0 here, so nothing is inserted.
    const int n = shown_step();
    if (n == 0)
        return;
    // The step count is raised and the tabs updated before the moves are applied, so the step
    // receiving a copy already has its tab visible.
    showIndex(xcb_steps, steps_index(steps_after_insert(steps_from_index(xcb_steps->currentIndex()))));
    update_tab_visibility();
    for (const StepMove &m : insert_step_moves(n))
        copy_step(m);
    // The step is still on tab n+1, so selecting n+1 again would emit no change. Passing through
    // tab 0 makes the shared controls reload the step shown.
    pc_sequencer->setCurrentIndex(0);
    pc_sequencer->setCurrentIndex(n + 1);
}

void Tform_seq_edit::BtDeleteStepClick()
{
    // Deleting is offered only on a step tab.
    const int n = shown_step();
    if (n == 0)
        return;
    if (confirm(61, 62)) {
        for (const StepMove &m : delete_step_moves(n))
            copy_step(m);
        // After the moves, the last joint has no successor to copy from, so its views and data are
        // cleared.
        clear_step_views(sequencer_joints);
        clear_deleted_step(sequencer.step[sequencer_joints]);
        showIndex(xcb_steps, steps_index(steps_after_delete(steps_from_index(xcb_steps->currentIndex()))));
        update_tab_visibility();
    }
    // Passing through tab 0 reloads the shared controls even when the delete is not confirmed.
    pc_sequencer->setCurrentIndex(0);
    // Deleting the last step in use hides its tab. For example, with 5 steps, deleting step 5
    // hides tab 6, and tab 0 stays selected.
    if (pc_sequencer->isTabVisible(n + 1))
        pc_sequencer->setCurrentIndex(n + 1);
}
