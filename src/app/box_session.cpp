#include "app/box_session.h"

#include "grid/box_cell_refresh.h"
#include "grid/grid_sizing.h"
#include "store/box_files.h"
#include "store/box_head.h"
#include "store/cp932_codec.h"
#include "store/file_error.h"

#include <QDateTime>

#include <fstream>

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
// after its first bytes, however long it is.
bool fileHoldsOnlyLineEnds(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::string_view chunk(buffer, static_cast<std::size_t>(in.gcount()));
        if (!allLinesEmpty(chunk))
            return false;
    }
    return true;
}

} // namespace

bool allLinesEmpty(std::string_view text)
{
    return text.find_first_not_of("\r\n") == std::string_view::npos;
}

BoxSession::BoxSession(EditorModel& editor, CellModel& grid, DesktopServices& desktop)
    : editor_(editor), grid_(grid), desktop_(desktop)
{
}

bool BoxSession::selectCell(int column, int row)
{
    if (suppressed_)
        return true;

    sizeForSelection(grid_, gridFontHeight_);
    editor_.setFontColor(rememberedFontColour_);
    if (!referenceMode_)
        editorEnabled_ = true;
    panelColour_ = grid_.background(column, row);

    if (currentBox_ && !leaveCurrentBox())
        return false;

    editor_.Clear();
    modifiedStatus_.clear();
    fileStatus_.clear();
    currentBox_ = boxFilePath(folder_, {column, row});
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

    if (editor_.Edited() && editorEnabled_) {
        const bool saved = saveTo(file);
        if (hasCell)
            refreshCell(left);
        if (!saved)
            return false;
    }
    if (!hasCell)
        return true;

    grid_.setTextColour(left.column, left.row, isProtected(file) ? colours::darkRed : grid_.fontColour());
    grid_.setWeight(left.column, left.row, 1);
    if (fileExists(file) && fileHoldsOnlyLineEnds(file)) {
        try {
            deleteFile(file);
            grid_.setBackground(left.column, left.row, colours::white);
            grid_.setText(left.column, left.row, {});
        } catch (const FileError&) {
            // A protected empty box stays; its cell already shows what is on disk.
        }
    }
    return true;
}

void BoxSession::loadCurrentBox(int column, int row)
{
    const std::filesystem::path file = *currentBox_;
    showFileInformation(file);
    if (!referenceMode_)
        editorEnabled_ = true;
    try {
        stopViewingTimer();
        editor_.LoadFromFile(file, kBoxLoadMode);
        if (loadSound_)
            desktop_.playSound(*loadSound_);
        if (viewingCountsAsChange_ && viewingTimer_)
            viewingTimer_(viewingMilliseconds);
        if (isProtected(file)) {
            editorEnabled_ = false;
            editor_.setFontColor(colours::darkRed);
        }
        grid_.setText(column, row, readBoxHead(file).caption);
        grid_.setTextColour(column, row, currentBoxTextColour);
        grid_.setWeight(column, row, 2);
    } catch (const std::exception&) {
        editor_.setText(cp932::encode(QStringLiteral("*** ファイルは読み出せませんでした ***")).bytes);
        editorEnabled_ = false;
    }
}

bool BoxSession::saveTo(const std::filesystem::path& file)
{
    try {
        editor_.SaveToFile(file, kBoxSaveMode);
        return true;
    } catch (const FileError& error) {
        desktop_.showMessage(QString::fromLocal8Bit(error.what()), MessageKind::Error);
    } catch (const std::exception& error) {
        desktop_.showMessage(pathText(file) + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()),
                             MessageKind::Error);
    }
    return false;
}

bool BoxSession::saveCurrentIfEdited()
{
    if (!currentBox_ || !editor_.Edited() || !editorEnabled_)
        return true;
    return saveTo(*currentBox_);
}

void BoxSession::reload()
{
    if (!currentBox_ || !desktop_.askOkCancel(QStringLiteral("この箱の修正をやめにしても良いですか？")))
        return;
    try {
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
