#pragma once
// The result panel beside the chart: group boxes gb0..gb41, each holding one
// right-aligned value label rlabel0..rlabel41, and the font fitting of the
// program and status labels.
#include <QString>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QWidget;

// Value panel gb<i> (270 x 50, its design caption for panels 0 to 12) with
// its label rlabel<i>; the main window and the values window hold the same.
QGroupBox *make_value_panel(QWidget *parent, int i, QLabel *&label);

// Builds the 42 panels into a scrolling column and returns it; rlabel gets
// the value labels.
QWidget *build_result_panel(QWidget *parent, std::array<QLabel *, 42> &rlabel);
// Makes the column of that panel as high as its shown panels, so that it
// scrolls only when they are higher than the room it has.
void fit_result_panel(QWidget *panel, int panels_height);

// Program label: the largest size from 20 down that fits the label (one point
// below the last size tried), only when the text changes. Fitting takes the
// label's height too: a line higher than the label loses its descenders.
void set_program_label(QLabel *label, const QString &text);
// Status label: size 20, lowered while the text is wider than its group box
// less 20, or higher than the label, and the size is above 7, only when the
// text changes; colour as 0xRRGGBB.
void set_status_label(QLabel *label, const QString &text, uint32_t rgb);
