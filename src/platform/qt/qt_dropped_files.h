#pragma once
// The local files a drop carries, read from the URLs' percent-encoded bytes,
// for every window that takes dropped files.

#include <QString>

#include <string>
#include <vector>

class QMimeData;

namespace kx {

// In order; empty when the drop carries none.
std::vector<std::string> droppedLocalFiles(const QMimeData* data);
// The first of them as a field shows it (its bytes kept); empty for none.
QString firstDroppedFileText(const QMimeData* data);

} // namespace kx
