// The main window's way into the settings dialog through File > "Settings",
// and what follows once the dialog has closed (the SET button's handler,
// btn_setClick, is with the operator commands).
#include "app/ui/unit_main.h"

#include "results/cursor_and_values.h"
#include "results/ui/unit_values.h"

void TForm1::Settings1Click()
{
    btn_setClick();
    settings_dialog_closed();
}

void TForm1::settings_dialog_closed()
{
    access_.check_password();
    setPanelText(1, linkStatusText(settings_));
    parts_.cursor->show_value_items();
    show_unit_items();
    // The values window takes the new layout when it is shown again.
    if (form_values && form_values->isVisible()) {
        form_values->close();
        form_values->show();
    }
}
