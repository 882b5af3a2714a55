// A scanned "ENTER" presses Return in the dialog the operator used last.
#include "sequencer/ui/scan_enter.h"
#include "support/wait.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(ScanEnter, ReturnReachesTheDialogInFrontButNeverTheMainWindow)
{
    QMainWindow main;
    LastActiveWindow last;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(waitFor([&] { return last.window() == &main; }));
    EXPECT_FALSE(press_return_in(last.window(), {&main}));

    // A non-modal prompt with its edit focused: Return presses its default
    // button.
    QDialog prompt(&main);
    auto *edit = new QLineEdit(&prompt);
    auto *ok = new QPushButton(QStringLiteral("OK"), &prompt);
    ok->setDefault(true);
    auto *lay = new QVBoxLayout(&prompt);
    lay->addWidget(edit);
    lay->addWidget(ok);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    prompt.show();
    prompt.activateWindow();
    edit->setFocus();
    ASSERT_TRUE(waitFor([&] { return last.window() == &prompt; }));
    EXPECT_TRUE(press_return_in(last.window(), {&main}));
    EXPECT_TRUE(waitFor([&] { return pressed == 1; }));
    // An ignored window (the values or progress window) gets nothing.
    EXPECT_FALSE(press_return_in(last.window(), {&main, &prompt}));
    waitFor([] { return false; }, 30);
    EXPECT_EQ(pressed, 1);
    prompt.hide();

    // A modal box: what a scan opened, the next scan's "ENTER" closes.
    int answer = -1;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitFor([&] { return qobject_cast<QMessageBox *>(last.window()) != nullptr; }));
        EXPECT_TRUE(press_return_in(last.window(), {&main}));
    });
    QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("Parameter file not found!"),
                    QMessageBox::Ok, &main);
    answer = box.exec();
    EXPECT_EQ(answer, QMessageBox::Ok);
}
