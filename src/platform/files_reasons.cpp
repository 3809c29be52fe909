/*
 * Turns an errno value into text, from a fixed table first and from the C library for codes the
 * table lacks.
 */
#include "platform/files_reasons.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>

namespace kx::files {

std::string reasonText(int error)
{
    switch (error) {
    case ENOENT: return "ファイルが見つかりません。";
    case EISDIR: return "フォルダーです。";
    case EACCES:
    case EPERM: return "アクセス権がありません。";
    case ENODEV: return "通常のファイルではありません。";
    case ENOTDIR: return "パスの途中にフォルダーでないものがあります。";
    case ENAMETOOLONG: return "パスが長すぎます。";
    case ELOOP: return "シンボリックリンクが多すぎます。";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます。";
    case ENOMEM: return "メモリが足りません。";
    case EIO: return "入出力エラーが発生しました。";
    default: break;
    }
    // The C library speaks Japanese where its translation is installed.
    static const locale_t japanese = [] {
        // Made once, on the first code outside the table, and kept for the life of the program.
        // Without the Japanese locale the "C" one serves.
        locale_t l = ::newlocale(LC_MESSAGES_MASK, "ja_JP.UTF-8", locale_t(0));
        return l ? l : ::newlocale(LC_MESSAGES_MASK, "C", locale_t(0));
    }();
    // strerror_l must not be given a null locale, so strerror steps in if both attempts failed.
    const char* text = japanese ? ::strerror_l(error, japanese) : std::strerror(error);
    return text ? std::string(text) : std::string();
}

} // namespace kx::files
