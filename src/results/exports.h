#pragma once
// The workbook and Q-DAS exports as the window's start-up, its buttons and
// the posted WM_EXPORT / WM_QSEXPORT messages start them.
class Exports {
public:
    virtual ~Exports() = default;

    // Start-up: template and save folders of the export dialogs.
    virtual void init_export_dialogs() = 0;
    // The results export (btnexport, WM_EXPORT).
    virtual void btnexportClick() = 0;
    // The Q-DAS export (btnqdas, WM_QSEXPORT).
    virtual void btnqdasClick() = 0;
};
