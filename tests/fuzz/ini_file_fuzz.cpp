// The settings file: read into the settings, written back, read again.
#include "app/settings.h"
#include "fuzz_link.h"
#include "platform/ini_file.h"

// Reads the fuzz bytes as a settings file into settings that start from defaults for folders that
// do not exist, keeps the window on a 1920 by 1080 screen, writes the settings back and reads that
// text into fresh settings.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IniFile ini;
    ini.fromBytes(fuzz_bytes(data, size));
    const SettingsEnvironment env{QStringLiteral("/nonexistent/prog"), QStringLiteral("/nonexistent/docs")};
    Settings s;
    setStartValues(s, env);
    readSettings(ini, s, env);
    clampWindowPosition(s.window_left, 1920, s.window_width);
    clampWindowPosition(s.window_top, 1080, s.window_height);
    linkStatusText(s);
    writeSettings(ini, s);
    IniFile again;
    again.fromBytes(ini.toBytes());
    Settings back;
    readSettings(again, back, env);
    return 0;
}
