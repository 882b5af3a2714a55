#pragma once
// The main window's own state: its command line, the user, and the words
// and colours of the branding row in use.
#include <QString>
#include <QStringList>

#include <cstdint>

struct ShellState {
    QStringList command_args; // after the program name
    bool use_global = false;
    QString instance;
    QString username;
    int DEFAULT_VENDOR = 0; // branding row; the program main sets it
    // Branding words of the caption; set_color sets them from the branding
    // row, these are row 0's.
    QString prg_name = QStringLiteral("spindora QX");
    QString advanced_string = QStringLiteral("Advanced");
    // Result table fixed cells ($BBGGRR colour values) and the glyph
    // resources of the parameter up/down buttons.
    uint32_t cellcolor = 0;
    uint32_t cellfontcolor = 0;
    QString bd_resource;
    QString bu_resource;
    // The file store_ini_values writes; empty until the settings were read.
    QString settings_file;
};
