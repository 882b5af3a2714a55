#pragma once
// The main program's command line: "/global" and "/i:<name>".
#include <QString>
#include <QStringList>

struct CommandLine {
    bool use_global = false; // settings in the all-users folder
    QString instance;        // instance name, empty when absent
};

// args are the arguments after the program name. An argument starting with
// "/" loses it and is split at its first ':' into key and value; keys are
// compared exactly. Empty arguments, other keys and arguments without "/"
// are ignored; a later "/i" replaces an earlier one.
CommandLine parseCommandLine(const QStringList &args);
