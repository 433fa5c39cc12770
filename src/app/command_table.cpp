/*
 * Holds the static menu tables that the command set builds from: the main menu bar and the grid,
 * editor and tray popups. The helpers fill MenuEntry in the field order name, caption, shortcut,
 * command, tag, children. Each table is built once, on the first call, and then returned by
 * reference. Commands may repeat across tables and items, but every item name differs, because the
 * command set looks items up by name.
 */
#include "app/command_table.h"

namespace zadariv {

namespace {

MenuEntry separator(std::string_view name)
{
    // A separator carries only its name and the "-" caption that addItems turns into a separator
    // line.
    return {name, "-", "", "", 0, {}};
}

MenuEntry item(std::string_view name, std::string_view caption, std::string_view command,
                  std::string_view shortcut = "", int tag = 0)
{
    // The arguments put the command before the shortcut, while the entry stores the shortcut
    // first.
    return {name, caption, shortcut, command, tag, {}};
}

MenuEntry menu(std::string_view name, std::string_view caption, std::vector<MenuEntry> children)
{
    // A menu has no command. Its non-empty children make addItems build it as a submenu; with no
    // children it would be built as a plain item.
    return {name, caption, "", "", 0, std::move(children)};
}

std::vector<MenuEntry> historyItems()
{
    // Ten history slots, named hm1 to hm10.
    static constexpr std::string_view names[] = {"hm1", "hm2", "hm3", "hm4", "hm5",
                                                 "hm6", "hm7", "hm8", "hm9", "hm10"};
    // The register item, with the only shortcut in this submenu, comes ahead of the slots.
    std::vector<MenuEntry> items{item("hmreg", "箱登録", "historyRegister", "Ctrl+R")};
    int slot = 1;
    for (std::string_view name : names)
        items.push_back(item(name, "", "historyJump", "", slot++));
    return items;
}

} // namespace

const std::vector<MenuEntry>& mainMenuTable()
{
    // Shortcut texts are parsed as QKeySequence::PortableText, so they use the Ctrl+X form. All
    // the HRE items share columnsInView and differ only by their tags: 1 to 7, 13 and 26. clipIn
    // appears under two item names, Clipin and Ceclipin, so one handler serves both.
    static const std::vector<MenuEntry> table{
        menu("File1", "ﾌｧｲﾙ(&F)",
             {item("KF1output", "1列ﾌｧｲﾙ出力(&F)...", "columnExport"),
              item("KF1input", "1列ﾌｧｲﾙ入力(&I)...", "columnImport"),
              item("KHTML", "HTML生成(&H)", "htmlIndex"),
              separator("N7"),
              item("Kmemodir", "綴箱選択(&S)...", "chooseDocumentBox", "Ctrl+S"),
              item("K1", "綴箱作成(&G)...", "createDocumentBox"),
              separator("N9"),
              item("KS2", "外部検索(&S)", "externalSearch"),
              item("KURLU1", "URL連動(&U)", "openLink", "Ctrl+U"),
              item("K1ToveKidou", "「綴箱」参照起動", "startReferenceCopy"),
              separator("N5"),
              item("Exit1", "終了(&X)", "exit")}),
        menu("Edit1", "編集(&E)",
             {item("Undo1", "元に戻す(&U)", "undo", "Ctrl+Z"),
              item("Redo1", "やり直し(&R)", "redo", "Shift+Ctrl+Z"),
              item("reload1", "全て元に戻す", "reload"),
              separator("N2"),
              item("Cut1", "切り取り(&T)", "cut", "Ctrl+X"),
              item("Copy1", "コピー(&C)", "copy", "Ctrl+C"),
              item("Paste1", "貼り付け(&P)", "paste", "Ctrl+V"),
              item("Delete1", "削除(&D)", "delete"),
              item("KA1selall", "全て選択(&A)", "selectAll"),
              separator("N4"),
              item("Clipin", "ｸﾘｯﾌﾟ貼り込み", "clipIn"),
              item("ZentoHan", "全角->半角変換", "toHalfWidth", "Ctrl+W"),
              item("datepaste", "時刻と日付(&D)", "dateStamp", "F5")}),
        menu("KM1", "列変更(&R)",
             {item("CNE", "列名変更(&M)...", "columnRename"),
              menu("HRE", "列数変更(&N)",
                   {item("HRE1", "1列", "columnsInView", "", 1), item("HRE2", "2列", "columnsInView", "", 2),
                    item("HRE3", "3列", "columnsInView", "", 3), item("HRE4", "4列", "columnsInView", "", 4),
                    item("HRE5", "5列", "columnsInView", "", 5), item("HRE6", "6列", "columnsInView", "", 6),
                    item("HRE7", "7列", "columnsInView", "", 7), item("HRE13", "半列", "columnsInView", "", 13),
                    item("HRE26", "全列", "columnsInView", "", 26)}),
              separator("N3"),
              item("Ccut", "列切り取り(&T)", "columnCut"),
              item("Ccopy", "列ｺﾋﾟｰ(&C)", "columnCopy"),
              item("Cpaste", "列貼り付け(&P)", "columnPaste"),
              item("Cins", "列挿入(&R)", "columnInsert"),
              item("Cdelete", "列削除", "columnDelete"),
              separator("N6"),
              item("TopTop", "左上へ(&L)", "topLeft"),
              item("tagback", "前の画面へ(&B)", "jumpBack", "Ctrl+B")}),
        menu("kbm", "ﾌﾞﾛｯｸ変更(&B)",
             {item("Bcut", "ﾌﾞﾛｯｸ切り取り(&T)", "blockCut"),
              item("Bcopy", "ﾌﾞﾛｯｸｺﾋﾟｰ(&C)", "blockCopy"),
              item("Bpaste", "ﾌﾞﾛｯｸ貼り付け(&P)", "blockPaste"),
              separator("N8"),
              item("Bsort1", "昇順並び替え(&U)", "sortAscending"),
              item("Bsort2", "降順並び替え(&D)", "sortDescending"),
              item("Bsort3", "新しい順(&N)", "sortNewest"),
              item("Bsort4", "古い順(&O)", "sortOldest")}),
        menu("Khm", "箱変更(&K)",
             {menu("hyoujimove", "表示履歴(&M)", historyItems()),
              separator("N13"),
              item("CeCut", "箱切り取り(&T)", "boxCut"),
              item("Cecopy", "箱ｺﾋﾟｰ(&C)", "boxCopy"),
              item("CePaste", "箱貼り付け(&P)", "boxPaste"),
              item("Cedel", "箱削除(&D)", "boxDelete"),
              item("Ceins", "箱挿入(&I)", "boxInsert"),
              item("CeColor", "箱色設定(&S)", "boxColour"),
              separator("N11"),
              item("CeProtect", "箱保護(&P)", "boxProtect"),
              item("Cenoprotect", "箱保護解除(&N)", "boxUnprotect"),
              separator("N12"),
              item("Ceedit", "ｴﾃﾞｨﾀ起動(&E)", "externalEditor", "Ctrl+E"),
              item("Ceexpexe", "ｴｸｽﾌﾟﾛｰﾗ起動(&F)", "showInFileManager"),
              item("Ceclipin", "ｸﾘｯﾌﾟ貼り込み", "clipIn")}),
        menu("KS1", "設定(&S)", {item("KR1", "詳細設定(&D)...", "settings")}),
        menu("KH1", "ヘルプ(&H)",
             {item("Helpmenu", "目次(&C)", "help"),
              item("KAbout1", "バージョン情報(&A)...", "about"),
              item("KH2", "ｻﾎﾟｰﾄﾎｰﾑﾍﾟｰｼﾞへ(&H)", "supportPage")}),
    };
    // A function-local static is initialised once, even with concurrent first calls, and lives
    // until the program exits.
    return table;
}

const std::vector<MenuEntry>& gridPopupTable()
{
    // The grid popup repeats commands of the box menu under its own item names, so one setHandler
    // enables both. No entry here has a shortcut.
    static const std::vector<MenuEntry> table{
        item("PMMCut", "箱切り取り(&T)", "boxCut"),
        item("PMMCopy", "箱ｺﾋﾟｰ(&C)", "boxCopy"),
        item("PMMpaste", "箱貼り付け(&P)", "boxPaste"),
        item("PMMdel", "箱削除(&D)", "boxDelete"),
        item("PMMins", "箱挿入(&I)", "boxInsert"),
        item("PMMcolor", "箱色設定(&S)", "boxColour"),
        separator("N1"),
        item("PMMprotect", "箱保護", "boxProtect"),
        item("PMMnoprotect", "箱保護解除", "boxUnprotect"),
        separator("N10"),
        item("N15", "綴箱選択(&B)", "chooseDocumentBox"),
        separator("N14"),
        item("PMMedit", "ｴﾃﾞｨﾀ起動(&E)", "externalEditor"),
        item("PMMexpexe", "ｴｸｽﾌﾟﾛｰﾗ起動", "showInFileManager"),
        item("PMMClipin", "ｸﾘｯﾌﾟ貼り込み", "clipIn"),
    };
    return table;
}

// The editor popup reuses the editing commands of the main menu without shortcuts, so their keys
// come only from the menu bar's items.
const std::vector<MenuEntry>& editorPopupTable()
{
    // The item names are historical and do not follow the captions: Delete2 copies.
    static const std::vector<MenuEntry> table{
        item("Undo2", "元に戻す(&U)", "undo"),
        item("Repeat1", "やり直し(&R)", "redo"),
        item("N17", "再読み込み(&W)", "reload"),
        separator("N19"),
        item("Cut2", "切り取り(&T)", "cut"),
        item("Delete2", "コピー(&C)", "copy"),
        item("N16", "張り付け(&P)", "paste"),
        item("Delete3", "削除(&D)", "delete"),
        item("N18", "全て選択(&A)", "selectAll"),
        item("URLE1", "URL連携(&E)", "openLink"),
        separator("N20"),
        item("X1", "ｸﾘｯﾌﾟ張り込み(&X)", "clipIn"),
        item("Y1", "全角->半角(&Y)", "toHalfWidth"),
        item("Z1", "時刻と日付(&Z)", "dateStamp"),
    };
    return table;
}

const std::vector<MenuEntry>& trayPopupTable()
{
    // The tray's exit item shares the exit command with the File menu's Exit1.
    static const std::vector<MenuEntry> table{
        item("Show1", "表示", "trayShow"),
        item("Icon", "アイコン化", "trayHide"),
        item("Exit2", "終了", "exit"),
    };
    return table;
}

} // namespace zadariv
