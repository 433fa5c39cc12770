#pragma once
// The main window started on its own data root, as `zadariv <root> [-r]` would start
// it, with the scripted desktop and a recorded notification area.

#include "app/main_window.h"
#include "fake_desktop_services.h"
#include "fake_tray_icon.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace zadariv::testing {

class WindowFixture : public ::testing::Test {
protected:
    WindowFixture()
    {
        std::filesystem::create_directories(dir / "lock");
        std::filesystem::create_directories(memo());
        // The data root of a start without arguments, which holds the placement.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir / "home").string()));
    }
    ~WindowFixture() override { qunsetenv("XDG_DATA_HOME"); }

    std::unique_ptr<TForm1> startWindow(bool reference = false)
    {
        std::vector<std::string> arguments{root().string()};
        if (reference)
            arguments.push_back("-r");
        entry = std::make_unique<ProgramEntry>(arguments, dir / "bin" / "zadariv", desktop,
                                               QString::fromStdString((dir / "lock").string()));
        if (!entry->prepare())
            return nullptr;
        auto icon = std::make_unique<FakeTrayIcon>();
        icon->area = trayArea;
        trayIcon = icon.get();
        auto window = std::make_unique<TForm1>(entry->start(), desktop, std::move(icon));
        window->openDocumentBox();
        return window;
    }
    std::filesystem::path root() const { return dir / "root"; }
    std::filesystem::path memo() const { return root() / "memo"; }

    TempDir dir;
    FakeDesktopServices desktop;
    std::unique_ptr<ProgramEntry> entry;
    // Whether the next window's desktop has a notification area, and that window's icon.
    bool trayArea = true;
    FakeTrayIcon* trayIcon = nullptr;
};

} // namespace zadariv::testing
