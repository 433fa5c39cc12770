// Program entry: the command line, the single-instance lock and the data root, then
// the main window.

#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/qt_desktop_services.h"
#include "editor/view/af_edit.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace zadariv;

namespace {

void loadQtTranslations(QApplication& application)
{
    // Standard buttons and dialogs read in Japanese, as the program's own texts do.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("綴箱"));
    QApplication::setApplicationName(QStringLiteral("zadariv"));
    loadQtTranslations(application);
    installJapaneseFontSubstitutes();
    QtDesktopServices desktop;

    ProgramEntry entry(std::vector<std::string>(argv + 1, argv + argc), programFile(), desktop);
    if (!entry.prepare())
        return 1;

    TForm1 window(entry.start(), desktop);
    desktop.setParentWindow(&window);
    window.show();
    return application.exec();
}
