#pragma once
// The desktop's opener as the program finds it on the PATH: a real
// xdg-open script that notes the file it was given and ends with the given
// status (xdg-open ends with 3 when no program handles the file's type), or
// no opener at all. The PATH holds only its folder while it lives.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

struct DesktopOpener {
    QTemporaryDir bin;
    QString noted = bin.filePath("opened");
    QByteArray path_before = qgetenv("PATH");

    explicit DesktopOpener(std::optional<int> exit_status)
    {
        if (exit_status) {
            QFile script(bin.filePath("xdg-open"));
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexit %2\n")
                             .arg(noted)
                             .arg(*exit_status)
                             .toUtf8());
            script.setPermissions(script.permissions() | QFile::ExeOwner);
        }
        qputenv("PATH", bin.path().toLocal8Bit());
    }
    ~DesktopOpener() { qputenv("PATH", path_before); }
    DesktopOpener(const DesktopOpener &) = delete;
    DesktopOpener &operator=(const DesktopOpener &) = delete;

    // The files it was given, in order.
    QStringList opened() const
    {
        QFile f(noted);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }
};
