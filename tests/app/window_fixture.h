#pragma once
// The main window started on its own data root, as `zadariv <root> [-r]` would start
// it, with the scripted desktop.

#include "app/main_window.h"
#include "fake_desktop_services.h"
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
        auto window = std::make_unique<TForm1>(entry->start(), desktop);
        window->openDocumentBox();
        return window;
    }
    std::filesystem::path root() const { return dir / "root"; }
    std::filesystem::path memo() const { return root() / "memo"; }

    TempDir dir;
    FakeDesktopServices desktop;
    std::unique_ptr<ProgramEntry> entry;
};

} // namespace zadariv::testing
