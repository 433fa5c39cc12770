// Program entry: the command line, the single-instance lock and the data root, then
// the main window.

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/program_icon.h"
#include "app/program_entry.h"
#include "app/qt_desktop_services.h"
#include "app/shutdown_signals.h"
#include "editor/view/af_edit.h"
#include "store/cp932_codec.h"
#include "store/data_root.h"
#include "store/program_files.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstring>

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

// Tests of the whole program have no keyboard to drive: with ZADARIV_TEST_TYPING set,
// its text (UTF-8) is typed into the editor once the document box is open, and "typed"
// is printed when it is in.
void typeForTest(TForm1& window, QString text)
{
    if (window.openingPending()) {
        QTimer::singleShot(20, &window, [&window, text] { typeForTest(window, text); });
        return;
    }
    window.editor().InsertText(cp932::encode(text).bytes);
    std::fputs("typed\n", stdout);
    std::fflush(stdout);
}

// `zadariv --version`: the version and where this copy finds the help it ships with,
// so an installation can be checked without a window.
void printVersion()
{
    std::printf("zadariv %s\n", programVersion().toUtf8().constData());
    const std::optional<std::filesystem::path> help = findProgramDataFile(programFile(), helpIndexName);
    std::printf("help: %s\n", help ? help->c_str() : "(not found)");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        printVersion();
        return 0;
    }
    QApplication application(argc, argv);
    nameApplication();
    loadQtTranslations(application);
    // The installed theme icon when there is one, else the one shipped beside the program.
    const std::optional<std::filesystem::path> icon = findProgramDataFile(programFile(), "icons/zadariv.svg");
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zadariv"),
                                                 icon ? QIcon(QString::fromStdString(icon->string())) : programIcon()));
    installJapaneseFontSubstitutes();
    QtDesktopServices desktop;
    ShutdownSignals shutdownSignals;

    ProgramEntry entry(std::vector<std::string>(argv + 1, argv + argc), programFile(), desktop);
    if (!entry.prepare())
        return 1;

    TForm1 window(entry.start(), desktop);
    desktop.setParentWindow(&window);
    // The window may sit hidden behind its notification-area icon while a message box
    // closes: the program ends when the window closes, not when the last one does.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&window, &TForm1::closed, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    // Logout, shutdown and kill save what closing saves; only the questions are left out.
    QObject::connect(&shutdownSignals, &ShutdownSignals::endRequested, &window, [&window] {
        window.saveAtSessionEnd();
        QCoreApplication::exit(0);
    });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.saveAtSessionEnd(); });
    if (const QByteArray typing = qgetenv("ZADARIV_TEST_TYPING"); !typing.isEmpty())
        typeForTest(window, QString::fromUtf8(typing));
    const int code = application.exec();
    return shutdownSignals.received() != 0 ? 128 + shutdownSignals.received() : code;
}
