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
                                  {QStringLiteral("All rights reserved."), QStringLiteral("spindora"),
                                   QStringLiteral("Street"), QStringLiteral("Town, Country"),
                                   QStringLiteral("Phone / Fax"), QStringLiteral("Web"),
                                   QStringLiteral("E-mail")}};
    return row0;
}
