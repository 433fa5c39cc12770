#include "app/link_commands.h"

#include "app/command_set.h"
#include "app/search_window.h"
#include "editor/model/display_form.h"
#include "editor/view/af_edit.h"
#include "grid/str_col_grid.h"
#include "store/box_files.h"
#include "store/clipboard_text.h"
#include "store/data_root.h"

#include <QApplication>
#include <QLineEdit>
#include <QVariant>

namespace zadariv {

namespace {

// Controls that the URL command serves carry a tag from 1 to 8; the editor carries 1.
constexpr int editorTag = 1;

class GridLinkCursor : public GridCursor {
public:
    explicit GridLinkCursor(TStrColGrid& grid) : grid_(grid) {}
    BoxAddress current() const override { return {grid_.col(), grid_.row()}; }
    bool moveTo(int column, int row) override { return grid_.setCurrentCell(column, row); }
    bool holds(int column, int row) const override { return grid_.model().contains(column, row); }

private:
    TStrColGrid& grid_;
};

bool focusedControlTakesLinks()
{
    const QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return false;
    const int tag = focused->property("tag").toInt();
    return tag >= 1 && tag <= 8;
}

} // namespace

LinkCommands::LinkCommands(CommandSet& commands, TAFEdit& editor, TStrColGrid& grid, BoxSession& session,
                           DesktopServices& desktop, std::filesystem::path dataRoot)
    : editor_(editor), grid_(grid), session_(session), desktop_(desktop), dataRoot_(std::move(dataRoot)),
      cursor_(std::make_unique<GridLinkCursor>(grid)), jumps_(session, *cursor_),
      launcher_(desktop, [this](BoxAddress box) { return jumps_.jumpTo(ViewHistory::keyOf(box)); })
{
    editor_.setProperty("tag", editorTag);
    editor_.OnDrawLine = [this](QPainter&, int index, const QRect&, const std::string&, bool&) {
        if (index < 0 || index >= editor_.LineCount())
            return;
        links::markQuote(editor_.model(), index, editor_.model().fontColor());
        links::markLinks(editor_.model(), index);
    };
    editor_.OnBeforeChange = [this](int index, std::string&, bool&) {
        // Marks sit at byte offsets: the next paint makes them again at the new bytes.
        if (index >= 0 && index < editor_.LineCount() && links::holdsLink(editor_.GetLine(index)))
            editor_.FreeLineColAttrs(index);
    };
    editor_.OnDblClick = [this] { openDoubleClickedLink(); };

    commands.setHandler(QStringLiteral("openLink"), [this](int) { openLink(); });
    commands.setHandler(QStringLiteral("showInFileManager"), [this](int) { showInFileManager(); });
    commands.setHandler(QStringLiteral("externalEditor"), [this](int) { externalEditor(); });
    commands.setHandler(QStringLiteral("startReferenceCopy"), [this](int) { startReferenceCopy(); });
    commands.setHandler(QStringLiteral("externalSearch"), [this](int) { externalSearch(); });
}

LinkCommands::~LinkCommands() = default;

void LinkCommands::openLink()
{
    if (!focusedControlTakesLinks())
        return;
    launchSelectionOrClipboard();
}

void LinkCommands::openDoubleClickedLink()
{
    launchSelectionOrClipboard();
}

void LinkCommands::launchSelectionOrClipboard()
{
    // Copying does nothing without a selection, which leaves the clipboard's own text.
    editor_.CopyToClipboard(true);
    const std::string text = clipboardToBoxText(desktop_.clipboardText()).bytes;
    launcher_.setDocumentBoxFolder(session_.folder());
    launcher_.launch(text);
}

void LinkCommands::showInFileManager()
{
    const std::optional<std::filesystem::path>& box = session_.currentBox();
    if (box && fileExists(*box))
        desktop_.showInFileManager(*box);
    else
        desktop_.openFile(session_.folder());
}

void LinkCommands::externalEditor()
{
    const std::optional<std::filesystem::path>& box = session_.currentBox();
    if (!box)
        return;
    if (editor_.isEnabled() && session_.editorEnabled()) {
        // Saved as leaving the box saves: a box another program changed meanwhile is
        // asked about, not overwritten, and our own write is not taken for a change
        // from outside. When the save fails or the user stays, the other editor would
        // open the old text and the edits here would be locked away: keep them.
        if (!session_.saveCurrentIfEdited())
            return;
        // Two editors on one file would overwrite each other: this one waits until
        // another box is selected.
        session_.setEditorEnabled(false);
        editor_.setEnabled(false);
        editor_.model().setFontColor(colours::darkRed);
        editor_.viewport()->update();
    }
    desktop_.openFile(*box);
}

void LinkCommands::startReferenceCopy()
{
    desktop_.startDetached(programFile(), {QStringLiteral("-r"), pathText(dataRoot_)});
}

void LinkCommands::externalSearch()
{
    if (!search_)
        search_ = new SearchWindow([this] { return folderToSearch(); },
                                   [this](const SearchHit& hit) { selectSearchHit(hit); }, editor_.window());
    search_->show();
    search_->raise();
    search_->activateWindow();
    search_->field().setFocus();
    search_->field().selectAll();
}

std::filesystem::path LinkCommands::folderToSearch()
{
    // A search finds what the user sees: edits of the current box are saved first, as
    // leaving the box would save them. A failed save has been told; the file is searched.
    if (session_.saveCurrentIfEdited() && session_.currentBox())
        session_.refreshCell(addressOfFileName(*session_.currentBox()));
    return session_.folder();
}

void LinkCommands::selectSearchHit(const SearchHit& hit)
{
    // A hit found before another document box was opened names a box of that one.
    if (withTrailingSlash(hit.file.parent_path()) != withTrailingSlash(session_.folder())) {
        desktop_.beep();
        return;
    }
    const BoxAddress here{grid_.col(), grid_.row()};
    if (here != hit.box && !jumps_.jumpTo(ViewHistory::keyOf(hit.box)))
        return;
    // File line n is the display lines up to the n-th hard line end; a long line may go
    // on over soft-wrapped rows, where the offset continues.
    EditorModel& model = editor_.model();
    int row = 0;
    for (int line = 0; line < hit.line && row < model.LineCount(); ++row) {
        const std::string_view text = model.GetLine(row);
        if (!text.empty() && text.back() == '\r')
            ++line;
    }
    int offset = static_cast<int>(hit.offset);
    while (row + 1 < model.LineCount()) {
        const std::string_view text = model.GetLine(row);
        const int length = static_cast<int>(text.size()) - (!text.empty() && text.back() == '\r' ? 1 : 0);
        if (offset <= length || (!text.empty() && text.back() == '\r'))
            break;
        offset -= length;
        ++row;
    }
    if (row >= model.LineCount())
        return;
    const std::string_view text = model.GetLine(row);
    const int column = OffsetToDisplayColumn(text, offset, indentOf(model.LineAttr(row)), model.TabSize());
    model.setCaret({column, row});
    editor_.scrollToRow(std::max(0, row - 2));
    editor_.activateWindow();
    editor_.setFocus();
    editor_.viewport()->update();
}

} // namespace zadariv
