#include "app/branding.h"

const BrandingRow &branding_table(int)
{
    // Only row 0 is ever used: the program always starts with vendor 0.
    static const BrandingRow row0{0x065BBA,
                                  0x065BBA,
                                  0x000000,
                                  0xFFFFFF,
                                  0x065BBA,
                                  0xFFFFFF,
                                  0,
                                  QStringLiteral("logo_sq_545"),
                                  QStringLiteral("logo_sq_200"),
                                  QStringLiteral("bd_sq"),
                                  QStringLiteral("bu_sq"),
                                  QStringLiteral("spindora QX"),
                                  QStringLiteral("Advanced"),
                                  // The about box: what the program is, its parts, where to read
                                  // on. Line 3 is also the company line of Q-DAS files.
                                  {QStringLiteral("Torque analyser for electric screwdriving spindles"),
                                   QStringLiteral("spindora"),
                                   QStringLiteral("Results, curves, parameter sets and work sequences"),
                                   QStringLiteral("Main program spindora_QX, log converter spindora_logconv"),
                                   QStringLiteral("Operator's manual: Help > Manual"),
                                   QStringLiteral("Source code: the spindora repository, see its README"),
                                   QStringLiteral("Licence: GPL-3.0-or-later")}};
    return row0;
}
