/*
 * Reads and writes the system clipboard as private blocks or plain text. A block is set alone or
 * inside BlockWithText, which makes the text from it on request. Large text goes in two steps:
 * prepareText reserves pending_ and returns its memory for the caller to fill, then placeText cuts
 * it to the length used and hands it over. Without a GUI application there is no clipboard, and
 * the calls report nothing found or failure.
 */
#include "platform/qt/qt_clipboard.h"

#include "platform/huge_pages.h"
#include "platform/memory_info.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <new>
#include <utility>

namespace kx {
namespace {

QClipboard* systemClipboard()
{
    // The instance may be missing or a plain QCoreApplication; the cast gives null for both, and
    // callers must check for it.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

QString privateType() { return QString::fromLatin1(kPrivateMimeType); }
QString plainTextType() { return QStringLiteral("text/plain"); }

// The private block, and plain text made from its bytes each time somebody
// asks for it: nothing but the block is held while nobody does.
class BlockWithText : public QMimeData {
public:
    // Keeps its own reference to the block, as the clipboard may ask for data long after the
    // setting call has returned.
    BlockWithText(QByteArray block, TextOnRequest text) : block_(std::move(block)), text_(text) {}

    QStringList formats() const override { return {privateType(), plainTextType()}; }
    bool hasFormat(const QString& type) const override { return type == privateType() || type == plainTextType(); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (type == privateType())
            return block_;
        // Text needs at least five bytes of block; a shorter one would make n below wrap round to
        // a huge count.
        if (type != plainTextType() || block_.size() < 5)
            return {};
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(block_.constData()) + 4;
        // Leaves out four bytes in front and one at the end: a block of 15 bytes gives 10 to
        // convert, and one of 5 gives an empty text.
        const std::size_t n = std::size_t(block_.size()) - 5;
        try {
            QByteArray text(qsizetype(text_.capacity(n)), Qt::Uninitialized);
            // capacity(n) must be an upper bound for what write produces, since write gets no
            // limit of its own; the array is then cut to the length it returns.
            text.truncate(qsizetype(text_.write(text.data(), bytes, n)));
            return text;
        } catch (const std::bad_alloc&) {
            return {}; // the asking program gets nothing; the block stays
        }
    }

private:
    QByteArray block_;
    TextOnRequest text_;
};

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
    // Copied out, so the result does not depend on the clipboard keeping its data.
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

bool QtClipboard::setPrivateBlockWithText(const std::vector<std::uint8_t>& block, TextOnRequest text)
{
    QClipboard* clipboard = systemClipboard();
    if (!clipboard)
        return false;
    // Both functions are needed to make text; if either is missing, the block is offered alone.
    if (!text.capacity || !text.write)
        return setPrivateBlock(block);
    clipboard->setMimeData(
        new BlockWithText(QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())), text));
    return true;
}

char* QtClipboard::prepareText(std::size_t capacity)
{
    // An earlier buffer is let go before memory is measured, so that it does not count against the
    // new one. Any pointer handed out for it is dead from here.
    pending_ = QByteArray();
    const auto available = availableMemory();
    // Where the available memory is unknown only the size limit applies: QByteArray counts in a
    // signed type and needs room beyond the text itself.
    if ((available && capacity > *available) || capacity >= std::size_t(std::numeric_limits<qsizetype>::max()))
        return nullptr;
    try {
        pending_ = QByteArray(qsizetype(capacity), Qt::Uninitialized);
        adviseHugePages(pending_.data(), capacity);
    } catch (const std::bad_alloc&) {
        pending_ = QByteArray();
        return nullptr;
    }
    // The caller writes through this pointer, which stays good until the next prepareText or
    // placeText.
    return pending_.data();
}

bool QtClipboard::placeText(std::size_t length)
{
    // pending_ is emptied even when no clipboard is found, so each placeText needs a prepareText
    // before it.
    QByteArray text = std::move(pending_);
    pending_ = QByteArray();
    QClipboard* clipboard = systemClipboard();
    if (!clipboard)
        return false;
    if (std::size_t(text.size()) > length) {
        // Room that was not needed goes back (a large array shrinks in place).
        text.truncate(qsizetype(length));
        // Truncating alone would keep the whole reserved capacity for as long as the clipboard
        // holds the text.
        text.squeeze();
    }
    auto* data = new QMimeData;
    // "text/plain" is what other programs are offered as UTF-8 text; the
    // array is shared, not copied.
    data->setData(QStringLiteral("text/plain"), text);
    clipboard->setMimeData(data); // the clipboard owns it from here
    return true;
}

} // namespace kx
