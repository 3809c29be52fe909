#include "shell/command_table.h"

#include "shell/command_ids.h"
#include "shell/recent_files.h"
#include "editor/view_input.h"

#include <map>

namespace kx {
namespace {

using Kind = MenuEntry::Kind;

MenuEntry item(int command, const char* text, bool grayed = false)
{
    MenuEntry e;
    e.command = command;
    e.text = text;
    e.grayed = grayed;
    return e;
}

MenuEntry checkItem(int command, const char* text)
{
    MenuEntry e = item(command, text);
    e.checkable = true;
    return e;
}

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

MenuEntry popup(const char* text, std::vector<MenuEntry> entries)
{
    MenuEntry e;
    e.kind = Kind::Popup;
    e.text = text;
    e.entries = std::move(entries);
    return e;
}

std::vector<MenuBarMenu> makeMenuBar()
{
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
          item(cmd::Properties, "プロパティ(&O)...\tAlt+Enter")}},
        {"検索(&S)",
         {item(cmd::FindNext, "次を検索(&N)\tF3", true), item(cmd::FindPrevious, "前を検索(&P)\tShift+F3", true),
          item(cmd::FindFromTop, "先頭から検索(&T)\tCtrl+F3", true), separator(),
          popup("検索方法",
                {radioItem(cmd::SearchMethodString, "文字列検索(&S)"),
                 radioItem(cmd::SearchMethodExactCase, "文字列検索(英字大小区別)(&A)"),
                 radioItem(cmd::SearchMethodData, "データ検索(&D)"), radioItem(cmd::SearchMethodJump, "ジャンプ(&J)")})}},
        {"設定(&C)",
         {popup("文字コード(&C)",
                {radioItem(cmd::CharCodeAscii, "&ASCII"), radioItem(cmd::CharCodeShiftJis, "&Shift-JIS"),
                 radioItem(cmd::CharCodeUnicode, "&Unicode")}),
          item(cmd::Font, "フォント(&F)..."), separator(), checkItem(cmd::WindowFit, "ウィンドウフィット(&I)"),
          checkItem(cmd::OpenEditProhibited, "ファイルオープンで編集禁止にする(&O)"),
          checkItem(cmd::PatDirectExecute, "パッチファイル(*.pat)直接実行(&D)"),
          checkItem(cmd::ShowMemoryAddress, "実行ファイルのメモリアドレス表示(&M)"),
          checkItem(cmd::AlwaysOnTop, "常に手前に表示(&A)"), separator(),
          item(cmd::DesktopEntry, "「送る」メニューにKestrixを追加(&S)"), separator(),
          checkItem(cmd::EditProhibit, "編集禁止(&W)\tCtrl+E")}},
        {"その他(&O)",
         {popup("バージョン情報(&V)",
                {item(cmd::AboutBuild, "Kestrix - Build No.011"), separator(),
                 item(cmd::AboutNotice, "Linux 向けのバイナリエディタ"),
                 item(cmd::AboutContact, "連絡先: Kestrix プロジェクトの課題一覧")}),
          separator(), item(cmd::DeleteSettings, "レジストリ削除(&R)")}},
    };
}

const std::map<int, const char*>& helpTexts()
{
    static const std::map<int, const char*> texts = {
        {40001, "新規にファイルを作成"},
        {40002, "新しい名前でファイルを保存"},
        {40003, "Kestrixを終了"},
        {40004, "ファイルを開く"},
        {40005, "ファイルを上書きして保存"},
        {40006, "直前に行った動作をやり直す"},
        {40007, "直前に行ったやり直しをやり直す"},
        {40008, "選択範囲を削除してクリップボードに保存"},
        {40009, "選択範囲をクリップボードに保存"},
        {40010, "カーソル位置にクリップボードの内容を挿入"},
        {40011, "検索方法を指定"},
        {40012, "カーソル位置より後ろを検索"},
        {40013, "カーソル位置より前を検索"},
        {40014, "文字コードを指定"},
        {40015, "ファイルの先頭から検索"},
        {40016, "選択範囲を消去"},
        {40017, "文字コードをASCIIコードに設定"},
        {40018, "文字コードをShift-JISに設定"},
        {40019, "文字コードをUnicodeに設定"},
        {40020, "編集作業を行うか設定"},
        {40021, "選択範囲を文字列としてクリップボードに保存"},
        {40022, "選択範囲のバイナリデータ(16進数羅列)をクリップボードに保存"},
        {40023, "選択範囲のダンプリストをクリップボードに保存"},
        {40024, "選択範囲をC言語の配列形式でクリップボードに保存"},
        {40025, "ファイル全体を選択"},
        {40026, "編集しているファイルのプロパティを表示"},
        {40027, "検索方法を指定"},
        {40028, "検索方法を指定"},
        {40029, "検索方法を指定"},
        {40030, "検索方法を指定"},
        {40031, "フォントの設定"},
        {40032, "ウィンドウの幅を丁度良いサイズに固定するか設定"},
        {40033, "ファイルを開いた時、強制的に編集禁止にするか設定"},
        {40034, "*.pat拡張子のファイルを開いた時、パッチ実行ウィンドウを開くかの設定"},
        {40035, "[送る]メニューにKestrixのショートカットを追加"},
        {40036, "編集中のファイルを読み直す"},
        {40037, "2つのファイルの差分からパッチファイルを作成"},
        {40038, "パッチファイルを実行"},
        {40039, "Kestrixの設定を削除して終了"},
        {40040, "Win32の実行形式ファイルを開いた時、左上にメモリアドレスを表示する"},
        {40041, "Kestrixを他のウィンドウより手前に表示"},
        {40042, "指定のファイルを開く"},
        {40043, "指定のファイルを開く"},
        {40044, "指定のファイルを開く"},
        {40045, "指定のファイルを開く"},
    };
    return texts;
}

std::vector<Accelerator> makeAccelerators()
{
    auto ctrl = [](int key) { return AcceleratorKey{key, true, false, false}; };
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
    };
}

} // namespace

std::vector<MenuEntry> fileMenuEntries(const MenuModel& model)
{
    std::vector<MenuEntry> entries;
    for (const MenuItem& m : model.items())
        entries.push_back(m.separator() ? separator() : item(m.command, m.text.c_str(), m.grayed));
    return entries;
}

const std::vector<MenuBarMenu>& menuBarTable()
{
    static const std::vector<MenuBarMenu> table = makeMenuBar();
    return table;
}

std::string menuHelpText(int command)
{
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
        if (!(a.key == key))
            continue;
        if ((table == kViewAccelerators && a.inViewTable) || (table == kOtherAccelerators && a.inOtherTable))
            return a.command;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kx
