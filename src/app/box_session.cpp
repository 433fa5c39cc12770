#include "app/box_session.h"

#include "grid/box_cell_refresh.h"
#include "grid/grid_sizing.h"
#include "store/box_files.h"
#include "store/box_head.h"
#include "store/cp932_codec.h"
#include "store/file_error.h"

#include <QDateTime>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zadariv {

namespace {

constexpr Colour currentBoxTextColour = 0xFF0000;

QString fileTimeText(FileTime time)
{
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(milliseconds.count()).toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Reads only as far as the first byte that is not a line end: a box with text answers
// after its first bytes, however long it is. A file that cannot be opened or read is
// not known to be empty, so it is never taken for one.
bool fileHoldsOnlyLineEnds(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char buffer[4096];
    bool onlyLineEnds = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            onlyLineEnds = false;
        if (got <= 0)
            break;
        if (!allLinesEmpty(std::string_view(buffer, static_cast<std::size_t>(got)))) {
            onlyLineEnds = false;
            break;
        }
    }
    ::close(fd);
    return onlyLineEnds;
}

} // namespace

bool allLinesEmpty(std::string_view text)
{
    return text.find_first_not_of("\r\n") == std::string_view::npos;
}

BoxSession::BoxSession(EditorModel& editor, CellModel& grid, DesktopServices& desktop)
    : editor_(editor), grid_(grid), desktop_(desktop), guard_(desktop)
{
}

bool BoxSession::selectCell(int column, int row)
{
    if (suppressed_)
        return true;

    stopViewingTimer();
    sizeForSelection(grid_, gridFontHeight_);
    editor_.setFontColor(rememberedFontColour_);
    if (!referenceMode_)
        editorEnabled_ = true;
    boxProtected_ = false;
    panelColour_ = grid_.background(column, row);

    saveCancelled_ = false;
    if (currentBox_ && !leaveCurrentBox())
        return false;

    writeBack_ = false;
    editor_.Clear();
    modifiedStatus_.clear();
    fileStatus_.clear();
    editorHoldsBox_ = true;
    currentBox_ = boxFilePath(folder_, {column, row});
    // Before the load: a change made while loading shows as a change afterwards.
    guard_.remember(*currentBox_);
    if (fileExists(*currentBox_))
        loadCurrentBox(column, row);
    else if (grid_.text(column, row).empty())
        grid_.setBackground(column, row, colours::greyText);
    return true;
}

bool BoxSession::leaveCurrentBox()
{
    const std::filesystem::path file = *currentBox_;
    const BoxAddress left = addressOfFileName(file);
    // A current box named by a hand-edited control.ini may lie outside the grid: its
    // edits are still saved, there is just no cell to update.
    const bool hasCell = left.isBox() && grid_.contains(left.column, left.row);
    if (hasCell) {
        previousBox_ = left;
        refreshCell(left);
    }

    // Text that was never read from the box must not replace it, and an emptied box
    // goes without being written first: through a link that write would empty the
    // file the link points to.
    bool edited = (editor_.Edited() || writeBack_) && editorEnabled_ && editorHoldsBox_;
    bool emptied = edited && allLinesEmpty(editor_.saveToString(kBoxSaveMode));
    // Emptying a box takes nothing away from what another program has since written.
    if (emptied && guard_.state() == DiskState::Changed)
        edited = emptied = false;
    if (edited && !emptied) {
        const bool saved = saveTo(file);
        if (hasCell)
            refreshCell(left);
        if (!saved)
            return false;
    }
    if (emptied && fileExists(file) && !removeEmptiedBox(file))
        return false;
    if (!hasCell)
        return true;

    grid_.setTextColour(left.column, left.row, isProtected(file) ? colours::darkRed : grid_.fontColour());
    grid_.setWeight(left.column, left.row, 1);
    if (fileExists(file) && fileHoldsOnlyLineEnds(file)) {
        try {
            deleteFile(file);
        } catch (const FileError&) {
            // A protected empty box stays; its cell already shows what is on disk.
        }
    }
    if (!fileExists(file)) {
        grid_.setBackground(left.column, left.row, colours::white);
        grid_.setText(left.column, left.row, {});
    }
    return true;
}

bool BoxSession::removeEmptiedBox(const std::filesystem::path& file)
{
    try {
        // Removes a link itself, never the file it points to.
        deleteFile(file);
        return true;
    } catch (const FileError& error) {
        desktop_.showMessage(QString::fromLocal8Bit(error.what()), MessageKind::Error);
        return false;
    }
}

void BoxSession::loadCurrentBox(int column, int row, bool announce)
{
    const std::filesystem::path file = *currentBox_;
    showFileInformation(file);
    if (!referenceMode_)
        editorEnabled_ = true;
    // The colour is set before loading, so that every line of a protected box takes it.
    boxProtected_ = isProtected(file);
    if (boxProtected_)
        editor_.setFontColor(colours::darkRed);
    try {
        editor_.LoadFromFile(file, kBoxLoadMode);
        if (loadSound_ && announce)
            desktop_.playSound(*loadSound_);
        if (viewingCountsAsChange_ && viewingTimer_)
            viewingTimer_(viewingMilliseconds);
        if (boxProtected_)
            editorEnabled_ = false; // never written
        grid_.setText(column, row, readBoxHead(file).caption);
        grid_.setTextColour(column, row, currentBoxTextColour);
        grid_.setWeight(column, row, 2);
    } catch (const std::exception&) {
        editor_.setText(cp932::encode(QStringLiteral("*** ファイルは読み出せませんでした ***")).bytes);
        editorEnabled_ = false;
        boxProtected_ = false;
        editorHoldsBox_ = false;
    }
}

bool BoxSession::saveTo(const std::filesystem::path& file, Asking asking)
{
    SaveTarget target{SaveTarget::Kind::Here, file};
    if (guard_.file() == file)
        target = guard_.saveTarget(folder_, asking);
    if (target.kind == SaveTarget::Kind::Stay) {
        saveCancelled_ = true;
        return false;
    }
    if (target.kind == SaveTarget::Kind::NoRoom) {
        if (asking == Asking::User)
            desktop_.showMessage(QStringLiteral("箱 ") + QString::fromStdString(file.filename().string())
                                     + QStringLiteral(" は他のプログラムで変更されました。空いている箱がないので、編集中の内容を保存できません。"),
                                 MessageKind::Error);
        return false;
    }
    try {
        editor_.SaveToFile(target.file, kBoxSaveMode);
        if (target.kind == SaveTarget::Kind::EmptyBox) {
            // The box's own file stays as the other program left it.
            refreshCell(addressOfFileName(target.file));
            if (asking == Asking::User)
                desktop_.showMessage(BoxFileGuard::savedElsewhereMessage(file, target.file));
        } else if (guard_.file() == file) {
            guard_.remember(file);
            writeBack_ = false;
        }
        return true;
    } catch (const FileError& error) {
        desktop_.showMessage(QString::fromLocal8Bit(error.what()), MessageKind::Error);
    } catch (const std::exception& error) {
        desktop_.showMessage(pathText(file) + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()),
                             MessageKind::Error);
    }
    return false;
}

bool BoxSession::saveCurrentIfEdited(Asking asking)
{
    saveCancelled_ = false;
    if (!currentBox_ || !(editor_.Edited() || writeBack_) || !editorEnabled_)
        return true;
    return saveTo(*currentBox_, asking);
}

void BoxSession::reload()
{
    if (!currentBox_ || !desktop_.askOkCancel(QStringLiteral("この箱の修正をやめにしても良いですか？")))
        return;
    const std::filesystem::path& file = *currentBox_;
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 && errno == ENOENT) {
        desktop_.showMessage(QStringLiteral("この箱はまだ保存されていません。"), MessageKind::Error);
        return;
    }
    // The same test as selection: a FIFO or device in the box's place would block the
    // read for good.
    if (!fileExists(file)) {
        desktop_.showMessage(pathText(file) + QStringLiteral(" は普通のファイルではないため読み込めません。"),
                             MessageKind::Error);
        return;
    }
    try {
        guard_.remember(*currentBox_);
        editor_.LoadFromFile(*currentBox_, kBoxLoadMode);
    } catch (const std::exception& error) {
        desktop_.showMessage(QString::fromLocal8Bit(error.what()), MessageKind::Error);
    }
}

void BoxSession::viewingTimerFired()
{
    stopViewingTimer();
    if (!currentBox_)
        return;
    try {
        setModificationTime(*currentBox_, std::chrono::system_clock::now());
    } catch (const FileError&) {
        // A protected box keeps its time; the cell is refreshed all the same.
    }
    const BoxAddress address = addressOfFileName(*currentBox_);
    if (address.isBox())
        refreshCell(address);
}

void BoxSession::showFileInformation(const std::filesystem::path& file)
{
    try {
        modifiedStatus_ = QStringLiteral("修正:") + fileTimeText(modificationTime(file));
    } catch (const FileError&) {
        modifiedStatus_ = QStringLiteral("修正:");
    }
    fileStatus_ = QStringLiteral("ﾌｧｲﾙ:") + pathText(file);
}

void BoxSession::refreshCell(BoxAddress address)
{
    if (grid_.contains(address.column, address.row))
        zadariv::refreshCell(grid_, folder_, address, userColours_);
}

void BoxSession::stopViewingTimer()
{
    if (viewingTimer_)
        viewingTimer_(0);
}

} // namespace zadariv
