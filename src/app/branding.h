#pragma once
// The branding table: colours, images and words of one vendor row. Colours
// are Windows colour values, $BBGGRR (blue in the high byte).
#include <QString>

#include <array>
#include <cstdint>

struct BrandingRow {
    uint32_t main_color;
    uint32_t gradient_end_color;
    uint32_t label_text_color;
    uint32_t text_on_main_color;
    uint32_t cellcolor;
    uint32_t cellfontcolor;
    int button_image_index; // image of ImageList_bu for the calibration and basic up buttons
    QString about_logo;     // image resource names
    QString main_logo;
    QString bd_resource;
    QString bu_resource;
    QString prg_name;
    QString advanced_string;
    std::array<QString, 7> about_lines; // about box lines 2 to 8
};

// The row of that index; every index but a known one gives row 0.
const BrandingRow &branding_table(int vendor);
