#pragma once
// Window Tform_qs (single instance form_qs): carries the Q-DAS export; it
// has no controls and is never shown. Its messages appear over the window
// that started the export.
#include "results/qdas_export.h"

#include <QDialog>

class ExportHost;

class Tform_qs : public QDialog {
    Q_OBJECT
public:
    explicit Tform_qs(QWidget *parent = nullptr);

    void attach(ExportHost *h) { host = h; }

    // Writes the valid rows and tells the user how it went.
    void export_values();
    // The largest running number among a folder's entries.
    static int64_t search_filename(const QString &folder) { return ::search_filename(folder); }
    static QString replace_comma(const QString &text) { return ::replace_comma(text); }

private:
    void showPlainMessage(const QString &text);
    ExportHost *host = nullptr;
};

extern Tform_qs *form_qs;
