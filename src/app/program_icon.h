#pragma once

#include <QIcon>

namespace zadariv {

// The program's own icon: the one the application was given at start (the desktop's
// theme may hold its own drawing of it), else the one built into the program.
QIcon programIcon();

} // namespace zadariv
