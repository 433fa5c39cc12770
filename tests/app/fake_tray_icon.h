#pragma once
// A notification area that records what the program shows in it.

#include "app/tray_icon.h"

#include <QIcon>
#include <QMenu>

#include <vector>

namespace zadariv::testing {

class FakeTrayIcon : public TrayIcon {
public:
    bool area = true; // whether the desktop has a notification area
    bool shown = false;
    QIcon icon;
    QString toolTip;
    QMenu* menu = nullptr;
    std::vector<bool> showsAndHides; // true for each show, false for each hide, in order

    bool areaAvailable() const override { return area; }
    void setIcon(const QIcon& image) override { icon = image; }
    void setToolTip(const QString& tip) override { toolTip = tip; }
    void setContextMenu(QMenu* contextMenu) override { menu = contextMenu; }
    bool show() override
    {
        if (!area)
            return false;
        shown = true;
        showsAndHides.push_back(true);
        return true;
    }
    void hide() override
    {
        shown = false;
        showsAndHides.push_back(false);
    }
};

} // namespace zadariv::testing
