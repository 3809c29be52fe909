/*
 * Builds the fixed data behind the menus, the status bar's help and the keyboard: a menu tree, a
 * map from command id to help text, and a list of keys. Small helpers fill in one kind of menu
 * entry each, and makeMenuBar() nests them into the menus. Each table is built on the first
 * request and then shared by reference, so it holds the initial layout and not the current state
 * of a command. Keys are looked up by a linear search through a single list that serves both
 * accelerator tables.
 */
#include "shell/command_table.h"

#include "editor/view_input.h"
#include "shell/command_ids.h"
#include "shell/recent_files.h"

#include <map>

namespace kx {
namespace {

using Kind = MenuEntry::Kind;

// The other item helpers start from this one. The text is copied into the entry, so the pointer
// need only last for the call, but it must not be null.
MenuEntry item(int command, const char* text, bool grayed = false)
{
    MenuEntry e;
    e.command = command;
    e.text = text;
    e.grayed = grayed;
    return e;
}

// Says only that the item can carry a check mark. An entry has no field for the mark itself; that
// is set later by command id through the shell sink.
MenuEntry checkItem(int command, const char* text)
{
    MenuEntry e = item(command, text);
    e.checkable = true;
    return e;
}

// Which item of the group carries the mark is likewise decided later, by setting each command's
// mark on or off.
MenuEntry radioItem(int command, const char* text)
{
    MenuEntry e = item(command, text);
    e.radio = true;
    return e;
}

MenuEntry separator()
{
    MenuEntry e;
    e.kind = Kind::Separator;
    return e;
}

// A pop-up keeps command 0, so it cannot be enabled by id as items are and has to be addressed by
// its position.
MenuEntry popup(const char* text, std::vector<MenuEntry> entries)
{
    MenuEntry e;
    e.kind = Kind::Popup;
    e.text = text;
    e.entries = std::move(entries);
    return e;
}

// The File menu comes from the standard model, the others are written out here. The shortcut after
// a tab is display text alone and binds no key; a change of key has to be made in
// makeAccelerators() as well.
std::vector<MenuBarMenu> makeMenuBar()
{
    // Separators count as positions. In the Edit menu undo, redo, a separator, cut and copy take 0
    // to 4, which puts the copy-as-text pop-up at 5, the value of kCopyAsTextPosition. Inserting
    // or removing an entry before it means changing that constant too.
    return {
        {"ファイル(&F)", fileMenuEntries(standardFileMenu())},
        {"編集(&E)",
         {item(cmd::Undo, "やり直し(&U)\tCtrl+Z"), item(cmd::Redo, "やり直しのやり直し(&R)\tCtrl+Y"), separator(),
          item(cmd::Cut, "切り取り(&T)\tCtrl+X"), item(cmd::Copy, "コピー(&C)\tCtrl+C"),
          popup("テキスト形式でコピー(&E)",
                {item(cmd::CopyString, "文字列(&S)"), item(cmd::CopyHexSequence, "バイナリ羅列(&B)"),
                 item(cmd::CopyDumpList, "ダンプリスト(&D)"), item(cmd::CopySourceArray, "&C言語配列")}),
          item(cmd::Paste, "貼り付け(&P)\tCtrl+V"), item(cmd::Delete, "削除(&D)\tDel"), separator(),
          item(cmd::SelectAll, "全て選択(&A)\tCtrl+A"), separator(),
          item(cmd::Properties, "プロパティ(&O)...\tAlt+Enter"), separator(),
          item(cmd::Checksums, "チェックサム/ハッシュ(&H)...")}},
        {"検索(&S)",
         {item(cmd::FindNext, "次を検索(&N)\tF3", true), item(cmd::FindPrevious, "前を検索(&P)\tShift+F3", true),
          item(cmd::FindFromTop, "先頭から検索(&T)\tCtrl+F3", true), separator(),
          popup("検索方法",
                {radioItem(cmd::SearchMethodString, "文字列検索(&S)"),
                 radioItem(cmd::SearchMethodExactCase, "文字列検索(英字大小区別)(&A)"),
                 radioItem(cmd::SearchMethodData, "データ検索(&D)"), radioItem(cmd::SearchMethodJump, "ジャンプ(&J)")}),
          separator(), item(cmd::Replace, "置換(&R)...\tCtrl+H"), item(cmd::GoTo, "移動(&G)...\tCtrl+G")}},
        {"設定(&C)",
         {popup("文字コード(&C)",
                {radioItem(cmd::CharCodeAscii, "&ASCII"), radioItem(cmd::CharCodeShiftJis, "&Shift-JIS"),
                 radioItem(cmd::CharCodeUnicode, "&Unicode"), separator(), radioItem(cmd::CharCodeUtf8, "UTF-&8"),
                 radioItem(cmd::CharCodeEucJp, "&EUC-JP")}),
          item(cmd::Font, "フォント(&F)..."), separator(), checkItem(cmd::WindowFit, "ウィンドウフィット(&I)"),
          checkItem(cmd::OpenEditProhibited, "ファイルオープンで編集禁止にする(&O)"),
          checkItem(cmd::PatDirectExecute, "パッチファイル(*.pat)直接実行(&D)"),
          checkItem(cmd::ShowMemoryAddress, "実行ファイルのメモリアドレス表示(&M)"),
          checkItem(cmd::AlwaysOnTop, "常に手前に表示(&A)"), separator(),
          item(cmd::DesktopEntry, "「送る」メニューにKestrixを追加(&S)"), separator(),
          checkItem(cmd::EditProhibit, "編集禁止(&W)\tCtrl+E"), separator(),
          checkItem(cmd::ShowInspector, "データインスペクタ(&N)"),
          checkItem(cmd::InspectorOnLeft, "データインスペクタを左に表示(&L)"),
          checkItem(cmd::InspectorBigEndian, "ビッグエンディアンで読む(&B)")}},
        {"その他(&O)",
         {popup("バージョン情報(&V)", {item(cmd::AboutBuild, "Kestrix - Build No.011"), separator(),
                                       item(cmd::AboutNotice, "Linux 向けのバイナリエディタ"),
                                       item(cmd::AboutContact, "連絡先: Kestrix プロジェクトの課題一覧")}),
          separator(), item(cmd::DeleteSettings, "レジストリ削除(&R)")}},
    };
}

const std::map<int, const char*>& helpTexts()
{
    // List each id once, since a map keeps a single entry per key. Ids 40011 and 40014 belong to
    // toolbar drop-down buttons and have help like the menu commands; the focus command and the
    // three version entries have none.
    static const std::map<int, const char*> texts = {
        {cmd::New, "新規にファイルを作成"},
        {cmd::SaveAs, "新しい名前でファイルを保存"},
        {cmd::Exit, "Kestrixを終了"},
        {cmd::Open, "ファイルを開く"},
        {cmd::Save, "ファイルを上書きして保存"},
        {cmd::Undo, "直前に行った動作をやり直す"},
        {cmd::Redo, "直前に行ったやり直しをやり直す"},
        {cmd::Cut, "選択範囲を削除してクリップボードに保存"},
        {cmd::Copy, "選択範囲をクリップボードに保存"},
        {cmd::Paste, "カーソル位置にクリップボードの内容を挿入"},
        {cmd::SearchMethod, "検索方法を指定"},
        {cmd::FindNext, "カーソル位置より後ろを検索"},
        {cmd::FindPrevious, "カーソル位置より前を検索"},
        {cmd::CharCode, "文字コードを指定"},
        {cmd::FindFromTop, "ファイルの先頭から検索"},
        {cmd::Delete, "選択範囲を消去"},
        {cmd::CharCodeAscii, "文字コードをASCIIコードに設定"},
        {cmd::CharCodeShiftJis, "文字コードをShift-JISに設定"},
        {cmd::CharCodeUnicode, "文字コードをUnicodeに設定"},
        {cmd::CharCodeUtf8, "文字コードをUTF-8に設定"},
        {cmd::CharCodeEucJp, "文字コードをEUC-JPに設定"},
        {cmd::EditProhibit, "編集作業を行うか設定"},
        {cmd::CopyString, "選択範囲を文字列としてクリップボードに保存"},
        {cmd::CopyHexSequence, "選択範囲のバイナリデータ(16進数羅列)をクリップボードに保存"},
        {cmd::CopyDumpList, "選択範囲のダンプリストをクリップボードに保存"},
        {cmd::CopySourceArray, "選択範囲をC言語の配列形式でクリップボードに保存"},
        {cmd::SelectAll, "ファイル全体を選択"},
        {cmd::Properties, "編集しているファイルのプロパティを表示"},
        {cmd::SearchMethodString, "検索方法を指定"},
        {cmd::SearchMethodExactCase, "検索方法を指定"},
        {cmd::SearchMethodData, "検索方法を指定"},
        {cmd::SearchMethodJump, "検索方法を指定"},
        {cmd::Font, "フォントの設定"},
        {cmd::WindowFit, "ウィンドウの幅を丁度良いサイズに固定するか設定"},
        {cmd::OpenEditProhibited, "ファイルを開いた時、強制的に編集禁止にするか設定"},
        {cmd::PatDirectExecute, "*.pat拡張子のファイルを開いた時、パッチ実行ウィンドウを開くかの設定"},
        {cmd::DesktopEntry, "[送る]メニューにKestrixのショートカットを追加"},
        {cmd::Reload, "編集中のファイルを読み直す"},
        {cmd::PatchCreate, "2つのファイルの差分からパッチファイルを作成"},
        {cmd::PatchApply, "パッチファイルを実行"},
        {cmd::DeleteSettings, "Kestrixの設定を削除して終了"},
        {cmd::ShowMemoryAddress, "Win32の実行形式ファイルを開いた時、左上にメモリアドレスを表示する"},
        {cmd::AlwaysOnTop, "Kestrixを他のウィンドウより手前に表示"},
        {cmd::RecentFile1, "指定のファイルを開く"},
        {cmd::RecentFile2, "指定のファイルを開く"},
        {cmd::RecentFile3, "指定のファイルを開く"},
        {cmd::RecentFile4, "指定のファイルを開く"},
        {cmd::Checksums, "選択範囲(選択がなければファイル全体)のチェックサムとハッシュ値を計算"},
        {cmd::ShowInspector, "カーソル位置のデータを数値・日時・文字で示すデータインスペクタを表示するか設定"},
        {cmd::InspectorOnLeft, "データインスペクタをビューの左側に表示するか設定"},
        {cmd::InspectorBigEndian, "データインスペクタで数値をビッグエンディアンとして読むか設定"},
        {cmd::Replace, "文字列やデータを検索して置換"},
        {cmd::GoTo, "指定の位置へ移動、または範囲を選択"},
    };
    return texts;
}

std::vector<Accelerator> makeAccelerators()
{
    // Covers keys with Ctrl alone; the others spell out their modifiers in the order Ctrl, Shift,
    // Alt.
    auto ctrl = [](int key) { return AcceleratorKey{key, true, false, false}; };
    // The two flags at the end of a row are the view's table and the table for other children.
    // Ctrl with A, C, F, V or X is bound in the view only, so those keys give no command while
    // another child, such as the search box, has the focus.
    return {
        {ctrl('A'), cmd::SelectAll, true, false},
        {ctrl('C'), cmd::Copy, true, false},
        {ctrl('E'), cmd::EditProhibit, true, true},
        {ctrl('F'), cmd::FocusSearchBox, true, false},
        {ctrl('N'), cmd::New, true, true},
        {ctrl('O'), cmd::Open, true, true},
        {ctrl('S'), cmd::Save, true, true},
        {ctrl('V'), cmd::Paste, true, false},
        {ctrl('X'), cmd::Cut, true, false},
        {ctrl('Y'), cmd::Redo, true, true},
        {ctrl('Z'), cmd::Undo, true, true},
        {AcceleratorKey{kKeyF3, false, false, false}, cmd::FindNext, true, true},
        {AcceleratorKey{kKeyF3, false, true, false}, cmd::FindPrevious, true, true},
        {ctrl(kKeyF3), cmd::FindFromTop, true, true},
        {AcceleratorKey{kKeyReturn, false, false, true}, cmd::Properties, true, true},
        {ctrl('H'), cmd::Replace, true, true},
        {ctrl('G'), cmd::GoTo, true, true},
        // The keys Linux programs use for redo and quit, in both tables.
        {AcceleratorKey{'Z', true, true, false}, cmd::Redo, true, true},
        {ctrl('Q'), cmd::Exit, true, true},
    };
}

} // namespace

// Keeps the model's order, separators included, so an entry's position in the result equals its
// position in the model. Serves the fixed table as well as a model that already holds recent
// files.
std::vector<MenuEntry> fileMenuEntries(const MenuModel& model)
{
    std::vector<MenuEntry> entries;
    for (const MenuItem& m : model.items())
        entries.push_back(m.separator() ? separator() : item(m.command, m.text.c_str(), m.grayed));
    return entries;
}

const std::vector<MenuBarMenu>& menuBarTable()
{
    // Initialised once, on the first call; the reference stays valid until the program ends.
    // Recent files added later never appear here, so a current File menu has to come from
    // fileMenuEntries() with the live model.
    static const std::vector<MenuBarMenu> table = makeMenuBar();
    return table;
}

std::string menuHelpText(int command)
{
    // find() is used because the map is const and an unknown id must not add an entry: 40016 gives
    // its help text, while 40046, which has none, gives the single space.
    auto it = helpTexts().find(command);
    return it == helpTexts().end() ? std::string(" ") : std::string(it->second);
}

const std::vector<Accelerator>& acceleratorTable()
{
    static const std::vector<Accelerator> table = makeAccelerators();
    return table;
}

std::optional<int> acceleratorCommand(int table, const AcceleratorKey& key)
{
    for (const Accelerator& a : acceleratorTable()) {
        // Key and all three modifiers must agree exactly: Ctrl+Shift+Z passes over the Ctrl+Z row
        // and reaches its own, which is redo, and Ctrl+Shift+A matches nothing.
        if (!(a.key == key))
            continue;
        if ((table == kViewAccelerators && a.inViewTable) || (table == kOtherAccelerators && a.inOtherTable))
            return a.command;
        // The first row with the key decides, even when it is not bound in the table asked for:
        // Ctrl+A in the other table ends here with no command. A key must therefore have one row,
        // with its flags saying where it works; a second row for it would never be reached. A
        // table number that is neither of the two also ends here.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kx
