#pragma once
// The converter's window: three file pickers and Convert.
#include "converter/converter_settings.h"
#include "converter/form_export.h"

#include <QWidget>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace logconv {

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);

    void FormCreate();
    void xButton1Click(); // input "..."
    void Button1Click();  // template "..."
    void Button2Click();  // output "..."
    void Button3Click();  // Convert

    // The three files Convert uses: what the text boxes show, picked or typed.
    QString input_filename;
    QString output_filename;
    QString template_;
    // Folders of the two file pickers.
    QString infile_path;
    QString outfile_path;

    QLineEdit *ed_infile = nullptr;
    QLineEdit *ed_template = nullptr;
    QLineEdit *ed_outfile = nullptr;
    QPushButton *xButton1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QFileDialog *OpenDialog1 = nullptr; // input log
    QFileDialog *OpenDialog2 = nullptr; // template
    QFileDialog *SaveDialog1 = nullptr; // output

    Tform_export form_export;

private:
    // Runs a picker; returns the chosen file or an empty text.
    QString runDialog(QFileDialog *dialog);
};

} // namespace logconv
