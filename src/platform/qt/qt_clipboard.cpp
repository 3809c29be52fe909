#include "platform/qt/qt_clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace kx {
namespace {

QClipboard* systemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

bool QtClipboard::hasPrivateBlock()
{
    QClipboard* clipboard = systemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(QString::fromLatin1(kPrivateMimeType));
}

std::optional<std::vector<std::uint8_t>> QtClipboard::privateBlock()
{
    QClipboard* clipboard = systemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString type = QString::fromLatin1(kPrivateMimeType);
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    const QByteArray bytes = data->data(type);
    return std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                     reinterpret_cast<const std::uint8_t*>(bytes.constData()) + bytes.size());
}

bool QtClipboard::setPrivateBlock(const std::vector<std::uint8_t>& block)
{
    QClipboard* clipboard = systemClipboard();
    if (!clipboard)
        return false;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kPrivateMimeType),
                  QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())));
    clipboard->setMimeData(data); // the clipboard owns it from here
    return true;
}

bool QtClipboard::setText(const std::string& utf8)
{
    QClipboard* clipboard = systemClipboard();
    if (!clipboard)
        return false;
    clipboard->setText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    return true;
}

} // namespace kx
