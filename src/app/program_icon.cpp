/*
 * Uses the application's window icon when one was set, else the built-in SVG resource.
 */
#include "app/program_icon.h"

#include <QApplication>

namespace zadariv {

QIcon programIcon()
{
    const QIcon given = QApplication::windowIcon();
    return given.isNull() ? QIcon(QStringLiteral(":/icons/zadariv.svg")) : given;
}

} // namespace zadariv
