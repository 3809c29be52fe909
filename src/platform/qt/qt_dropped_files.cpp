#include "platform/qt/qt_dropped_files.h"

#include "platform/file_url.h"
#include "platform/qt/qt_path_text.h"

#include <QMimeData>
#include <QUrl>

namespace kx {

std::vector<std::string> droppedLocalFiles(const QMimeData* data)
{
    if (!data)
        return {};
    // The list as the drag's source wrote it: a URL turned into text would
    // lose the bytes of a name that is not UTF-8.
    const QString uriList = QStringLiteral("text/uri-list");
    if (data->hasFormat(uriList)) {
        const QByteArray raw = data->data(uriList);
        std::vector<std::string> paths =
            localPathsOfUriList(std::string_view(raw.constData(), std::size_t(raw.size())));
        if (!paths.empty())
            return paths;
    }
    std::vector<std::string> paths;
    for (const QUrl& url : data->urls()) {
        const QByteArray encoded = url.toEncoded();
        if (auto path = localPathOfFileUrl(std::string_view(encoded.constData(), std::size_t(encoded.size()))))
            paths.push_back(std::move(*path));
    }
    return paths;
}

QString firstDroppedFileText(const QMimeData* data)
{
    const std::vector<std::string> files = droppedLocalFiles(data);
    return files.empty() ? QString() : pathText(files.front());
}

} // namespace kx
