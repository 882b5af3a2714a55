// The instance lock inside one process: a second lock of the same settings
// file is refused wherever the lock lives (on the settings folder, or on
// the runtime folder when the settings folder cannot be made); another
// instance or the other settings folder is another lock.
#include "app/instance_lock.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdlib>

TEST(InstanceLock, SecondLockOfOneSettingsFileIsRefused)
{
    const QByteArray configDirs = qgetenv("XDG_CONFIG_DIRS");
    struct Case {
        const char *name;
        QStringList args;
        QByteArray allUsers;   // XDG_CONFIG_DIRS meanwhile
        bool onSettingsFolder; // else on the runtime folder
    };
    const Case cases[] = {
        {"per user", {"/i:line2"}, configDirs, true},
        {"all users", {"/global", "/i:line2"}, configDirs, true},
        // An all-users folder that cannot be made: the runtime folder.
        {"all users, no folder", {"/global"}, "/proc/spindora-none", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("XDG_CONFIG_DIRS", c.allUsers);
        InstanceLock first(c.args);
        EXPECT_FALSE(first.refused());
        EXPECT_EQ(first.lock_folder() == QFileInfo(first.settings_file()).absolutePath(), c.onSettingsFolder)
            << first.lock_folder().toStdString();
        EXPECT_TRUE(QFileInfo(first.lock_folder()).isDir());
        {
            InstanceLock second(c.args);
            EXPECT_TRUE(second.refused());
            EXPECT_EQ(second.settings_file(), first.settings_file());
            InstanceLock other(QStringList(c.args) << "/i:other");
            EXPECT_FALSE(other.refused());
        }
        // Still held after the refused one has gone.
        EXPECT_TRUE(InstanceLock(c.args).refused());
    }
    {
        InstanceLock user({"/i:x"});
        InstanceLock global({"/global", "/i:x"});
        EXPECT_FALSE(user.refused());
        EXPECT_FALSE(global.refused());
    }
    // Released with its holder.
    EXPECT_FALSE(InstanceLock({"/i:line2"}).refused());
    qputenv("XDG_CONFIG_DIRS", configDirs);
}
