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
};

// How every box file is read and written: selection, close, reload, and every
// operation that loads or saves a box goes through these two, so a box has one form.
constexpr int kBoxLoadMode = 0;
constexpr int kBoxSaveMode = smIndentAsSpaces;

} // namespace zadariv
