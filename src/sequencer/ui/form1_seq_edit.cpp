// The main window's side of the sequence editor: the box status reaches the
// editor's learn buttons, and the editor reads the texts, folders, programs,
// sequence file and arm position that the main window and its parts hold.
#include "app/ui/unit_main.h"
#include "link/io_box.h"
#include "platform/paths.h"
#include "sequencer/sequencer.h"
#include "sequencer/ui/unit_seq_edit.h"

void TForm1::showlefty()
{
    if (form_seq_edit)
        form_seq_edit->showlefty();
}

QString TForm1::message(int index) const
{
    return message_text(index);
}

QString TForm1::sequencer_path() const
{
    return paths::folderInUse(settings_.sequencer_path);
}

QString TForm1::sequencer_filename() const
{
    return parts_.sequencer->sequencer_filename();
}

void TForm1::take_sequence_file(const QString &file_name)
{
    // The next run names its result files after the file it runs.
    parts_.sequencer->load_sequence(file_name);
}

int TForm1::num_of_programs() const
{
    return link_.num_of_programs;
}

QString TForm1::program_name(int index) const
{
    const auto &names = params_.program_names;
    return index >= 0 && index < int(names.size()) ? names[index] : QString();
}

int TForm1::arm_x() const
{
    return parts_.iobox->arm_x();
}

int TForm1::arm_y() const
{
    return parts_.iobox->arm_y();
}

bool TForm1::arm_lefty() const
{
    return parts_.iobox->arm_lefty();
}
