// The program started as a child process and ended by a signal, as logout, shutdown or
// kill would end it: what was typed must be on disk afterwards.
#include "qt_printers.h"
#include "temp_dir.h"

#include "store/box_files.h"
#include "store/cp932_codec.h"
#include "store/ini_file.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::writeBytes;

// Each test gets a fresh temporary directory and a separate program process. The signal tests
// reuse root() across their loop, so each round clears it first.
class ShutdownTest : public ::testing::Test {
protected:
    std::filesystem::path root() const { return dir / "root"; }
    std::filesystem::path memo() const { return root() / "memo"; }

    // Starts the program on root() and waits until it has typed text into its first box.
    bool startAndType(const QString& text, const QStringList& extraArguments = {})
    {
        // The program is given root() as its first argument, so the folder has to exist before it
        // starts.
        std::filesystem::create_directories(root());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the window open with no display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // XDG_DATA_HOME points inside the temporary directory, so whatever the program stores
        // there stays with the test.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((dir / "home").string()));
        // The program reads the text to type from this variable and writes a "typed" line on
        // standard output once it has typed it.
        environment.insert(QStringLiteral("ZADARIV_TEST_TYPING"), text);
        program.setProcessEnvironment(environment);
        // Standard error is forwarded to the test's own output. Standard output stays readable for
        // the marker.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(ZADARIV_PROGRAM), QStringList{QString::fromStdString(root().string())} + extraArguments);
        if (!program.waitForStarted(10000))
            return false;
        QByteArray output;
        // One read may bring only part of the marker line, so output is collected until the whole
        // line "typed\n" has arrived. Each wait is bounded, and a timeout counts as failure.
        while (!output.contains("typed\n")) {
            if (!program.waitForReadyRead(30000))
                return false;
            output += program.readAllStandardOutput();
        }
        return true;
    }

    // Sends the signal and answers the exit code, or -1 when the program did not end.
    int endWith(int signalNumber)
    {
        ::kill(static_cast<pid_t>(program.processId()), signalNumber);
        // A program that ignores the signal is killed after 30 seconds, so the test cannot hang.
        if (!program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        // A program that caught the signal and exited on its own reports a normal exit. For
        // example, SIGTERM (15) gives 143. A process that the signal itself killed gives -1, so
        // the expected value holds only when the program handled the signal.
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    testing::TempDir dir;
    QProcess program;
};

TEST_F(ShutdownTest, EachEndingSignalSavesTheBoxAndTheSettingsFiles)
{
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        // The same root serves all three signals, so each round starts from an empty folder that
        // holds one box file.
        std::filesystem::remove_all(root());
        std::filesystem::create_directories(memo());
        writeBytes(memo() / "A001.txt", "note\r\n");

        ASSERT_TRUE(startAndType(QStringLiteral("日本語 "))) << signalNumber;
        EXPECT_EQ(endWith(signalNumber), 128 + signalNumber);

        // The typed text is CP932-encoded and lands in front of the text the box already held.
        EXPECT_EQ(readBytes(memo() / "A001.txt"), cp932::encode(QStringLiteral("日本語 ")).bytes + "note\r\n")
            << signalNumber;
        EXPECT_EQ(IniFile(memo() / "control.ini").readString("FILE", "current", ""), "A001.txt") << signalNumber;
        const IniFile settings(root() / "zadariv.ini");
        EXPECT_TRUE(settings.hasSection("Font")) << signalNumber;
        EXPECT_TRUE(settings.hasSection("TForm1")) << signalNumber;
    }
}

TEST_F(ShutdownTest, ReferenceCopyWritesNoBoxAtASignal)
{
    std::filesystem::create_directories(memo());
    writeBytes(memo() / "A001.txt", "read only\r\n");
    // Appending an empty path to memo() gives it a trailing separator, and that form is what goes
    // into memopath.
    writeBytes(root() / "zadariv.ini", "[SG]\r\nmemopath=" + (memo() / "").string() + "\r\n");

    // The "-r" argument opens the copy that is only for reading. The typing still happens, but
    // nothing may reach disk.
    ASSERT_TRUE(startAndType(QStringLiteral("typed "), {QStringLiteral("-r")}));
    EXPECT_EQ(endWith(SIGTERM), 128 + SIGTERM);

    EXPECT_EQ(readBytes(memo() / "A001.txt"), "read only\r\n");
    EXPECT_FALSE(fileExists(memo() / "control.ini"));
    EXPECT_FALSE(IniFile(root() / "zadariv.ini").hasSection("Font"));
}

} // namespace
} // namespace zadariv
