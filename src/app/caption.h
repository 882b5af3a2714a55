#pragma once
// The main window's caption.
#include <QString>

inline constexpr const char *PRG_VERSION = "V2.14.05";

// "(64 bit)" or "(32 bit)": the word size of this build.
QString wordSizeText();

// prg_name + " " + advanced_string + " " + PRG_VERSION + " (NN bit)", and
// " Instance: " + instance behind it when instance is not empty.
QString mainCaption(const QString &prg_name, const QString &advanced_string, const QString &instance);

// The caption of a message box whose design leaves it empty: the program's
// display name, the product title of the branding row in use (an empty
// title would show the executable's file name instead).
QString messageBoxCaption();
