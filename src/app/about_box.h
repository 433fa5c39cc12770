#pragma once
// The About dialog of the help menu.

#include <QDialog>

namespace zadariv {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

// The program's version, as the build names it.
QString programVersion();

} // namespace zadariv
