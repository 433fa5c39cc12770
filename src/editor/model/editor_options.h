#pragma once
// The editor's option set.

namespace zadariv {

enum AFEditOption : unsigned {
    aoFreeCaret = 1u << 0,
    aoAutoIndent = 1u << 1,
    aoAutoJpnIndent = 1u << 2,
    aoAutoFormat = 1u << 3,
    aoWordWrap = 1u << 4,
    aoJpnBanBreak = 1u << 5,
    aoTabToSp = 1u << 6,
};
using TAFEditOptions = unsigned;

// The options the main window runs its editor with.
constexpr TAFEditOptions kMainWindowOptions =
    aoAutoIndent | aoAutoJpnIndent | aoAutoFormat | aoWordWrap | aoJpnBanBreak | aoTabToSp;

// Load mode bits.
enum LoadMode : int {
    lmNative = 0x01,
    lmExpandTabs = 0x02,
    lmTabsToIndent = 0x04,
    lmReflow = 0x40,
};

// Save mode bits.
enum SaveMode : int {
    smNative = 0x01,
    smExpandTabs = 0x02,
    smIndentAsTabs = 0x08,
    smIndentAsSpaces = 0x10,
    smDisplayLines = 0x20,
    // The empty last display line the editor always keeps writes nothing, so text saved
    // as display lines does not gain a line end at every load and save.
    smNoEmptyEndLine = 0x80,
};

// How every box file is read and written: selection, close, reload, and every
// operation that loads or saves a box goes through these two, so a box has one form.
// A box holds its text as it was shown: every display line is a line of the file, the
// indent written as spaces, so the line-break rules the writer saw are kept and other
// programs see the same layout. Loading keeps leading tabs as text (they go back out as
// the same bytes) and re-cuts any line longer than its wrap position, so a box written
// elsewhere still shows cut at the guide line without counting as edited.
constexpr int kBoxLoadMode = lmReflow;
constexpr int kBoxSaveMode = smIndentAsSpaces | smDisplayLines | smNoEmptyEndLine;

} // namespace zadariv
