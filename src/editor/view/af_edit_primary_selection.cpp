// The X11 and Wayland primary selection: what is selected is offered to other programs,
// and a middle click pastes what another program (or this one) selected last.
#include "editor/view/af_edit.h"

#include "store/clipboard_text.h"
#include "store/desktop_services.h"

namespace zadariv {

void TAFEdit::publishPrimarySelection()
{
    if (desktop_ == nullptr || !desktop_->hasPrimarySelection())
        return;
    const std::string text = model_.SelectedText();
    // A collapsed selection keeps what was offered before, as in every Linux editor.
    if (!text.empty())
        desktop_->setPrimarySelectionText(boxTextToClipboard(text));
}

void TAFEdit::pastePrimarySelection(QPoint point)
{
    if (desktop_ == nullptr || !desktop_->hasPrimarySelection() || model_.ReadOnly() || !isEnabled())
        return;
    if (areaAt(metrics_, point.x(), point.y()) != Area::Text)
        return;
    const QString text = desktop_->primarySelectionText();
    if (text.isEmpty())
        return;
    setFocus(Qt::MouseFocusReason);
    const Cell cell = cellAt(metrics_, point.x(), point.y(), model_.topRow(), model_.leftColumn(), model_.LineCount());
    // The text goes in at the click and replaces nothing: the selection only collapses.
    TSelArea& sel = model_.selection();
    repaintSelectionRows();
    if (sel.HasLines()) {
        repaintRows(sel.FirstLine(), sel.LastLine());
        sel.ClearLines();
    }
    const Position at = model_.clampToText(model_.SnapToCharacter({cell.column, cell.row}, true));
    sel.SetAnchorA(at);
    sel.SetAnchorB(at);
    model_.setCaret(at);
    model_.notifySelectionChange();

    const cp932::Encoded encoded = clipboardToBoxText(text);
    model_.newUndoGroup();
    model_.InsertText(encoded.bytes);
    if (!encoded.lossless())
        report(QStringLiteral("「%1」は保存できないため ? にしました").arg(encoded.unmappableText()));
}

} // namespace zadariv
