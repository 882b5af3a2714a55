#include "app/messages.h"

#include <gtest/gtest.h>

TEST(MessageTable, DefaultsAndLimits)
{
    MessageTable m;
    m.set(501, "kept");
    m.set(722, "replaced");
    m.set(12, "replaced");
    m.set(-1, "never");
    m.set(901, "never");
    m.setDefaults();

    EXPECT_EQ(m[0], "Connection to Sensor lost!");
    EXPECT_EQ(m[12], "My IP-Adress");
    EXPECT_EQ(m[43], QString::fromUtf8("Angle [\xc2\xb0]"));
    EXPECT_EQ(m[78], "Continue anyway=");
    EXPECT_EQ(m[150], "No.");
    EXPECT_EQ(m[192], "ortela Unit");
    EXPECT_EQ(m[680], "Motor blocked in Step");
    EXPECT_EQ(m[722], "Unable to open sequencer file!");
    EXPECT_EQ(m[501], "kept");
    for (int i : {20, 500, 723, 727, 900, -1, 901, 100000})
        EXPECT_TRUE(m[i].isEmpty()) << i;

    // The program's own texts beside the table's 147: a conversion that
    // failed, Play with no sequence, offset calibrations without a result,
    // the status bar's closed link, the Cancel of the parameter-file load.
    for (int i : {38, 53, 70, 71, 72, 94, 98})
        EXPECT_FALSE(m[i].isEmpty()) << i;
    int filled = 0;
    for (int i = 0; i < MessageTable::count; ++i)
        filled += m[i].isEmpty() ? 0 : 1;
    EXPECT_EQ(filled, 147 + 7 + 1);
}

TEST(GbHeaders, BoundsChecked)
{
    GbHeaders h;
    h.set(8, 255, "last");
    h.set(9, 0, "never");
    h.set(0, 256, "never");
    EXPECT_EQ(h.at(8, 255), "last");
    EXPECT_TRUE(h.at(9, 0).isEmpty());
    EXPECT_TRUE(h.at(-1, 3).isEmpty());
}
