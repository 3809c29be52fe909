/*
 * Reads the file's facts once into a FileProperties and lays them out as fixed-place labels, an
 * icon and four tick boxes, or as a single line of text when the file is missing. The openers keep
 * one window at a time through a shared guarded pointer, and nothing here writes back to the file
 * or the editor.
 */
#include "shell/qt/properties_window.h"

#include "editor/editor.h"
#include "platform/qt/artwork.h"
#include "platform/qt/window_centring.h"
#include "shell/file_properties.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPointer>
#include <QStyle>

namespace kx {

namespace {

// Turns null by itself when the closed window is deleted, which lets the next call make a new one.
QPointer<PropertiesWindow> openWindow;

// A box that shows a fact: clicking or Space does not change it.
class FactBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // A click asks this for the next state, so doing nothing keeps the tick; setChecked does not
    // pass through here and still works.
    void nextCheckState() override {}
};

QIcon fileIcon(const std::string& path)
{
    // The path is decoded from the local 8-bit encoding here, while the texts of FileProperties
    // are decoded as UTF-8.
    QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromLocal8Bit(path.c_str()));
    QIcon fallback = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    if (!type.isValid())
        return fallback;
    // Tries the type's own icon, then its generic one, then the style's plain file icon.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), fallback));
}

QLabel* label(QWidget* parent, const QString& text, QRect place)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText); // names and dates are shown as they are
    l->setGeometry(place);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

} // namespace

PropertiesWindow::PropertiesWindow(QWidget* owner, const std::string& path, std::int32_t length)
    : OwnedWindow(owner, "プロパティ", Escape::Plain)
{
    setObjectName(QStringLiteral("KXProWindow"));
    setFixedFace(this, QSize(418, 133));

    FileProperties p = readFileProperties(path, length);
    auto* pathField = new QLineEdit(QString::fromUtf8(p.pathText.c_str()), this);
    pathField->setObjectName(QStringLiteral("path"));
    pathField->setReadOnly(true);
    pathField->setGeometry(80, 16, 323, 20);
    pathField->setCursorPosition(0);

    if (p.form == FileProperties::Form::Missing) {
        label(this, QString::fromUtf8(kMissingFileText), QRect(25, 43, 280, 20))
            ->setObjectName(QStringLiteral("missing"));
    } else {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("icon"));
        icon->setGeometry(25, 7, 32, 32);
        icon->setAlignment(Qt::AlignCenter);
        QIcon shown = p.form == FileProperties::Form::Untitled ? programIcon() : fileIcon(path);
        icon->setPixmap(shown.pixmap(32, 32));

        // The three arrays run in parallel by row, so a new fact needs an entry in each and a
        // larger row count.
        const char* labels[] = {"サイズ", "作成日時:", "更新日時:", "アクセス日:"};
        const std::string* values[] = {&p.sizeText, &p.createdText, &p.modifiedText, &p.accessedText};
        const char* names[] = {"size", "created", "modified", "accessed"};
        for (int row = 0; row < 4; ++row) {
            // Rows start at 43, 63, 83 and 103; the last ends at 123, where the dividing line
            // beside them ends too.
            int y = 43 + 20 * row;
            label(this, QString::fromUtf8(labels[row]), QRect(25, y, 80, 20));
            label(this, QString::fromUtf8(values[row]->c_str()), QRect(105, y, 140, 20))
                ->setObjectName(QString::fromLatin1(names[row]));
        }
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(245, 43, 2, 80);

        struct Box {
            const char* text;
            bool ticked;
            const char* name;
        };
        const Box boxes[] = {{"読み取り専用", p.readOnly, "readOnly"},
                             {"隠しファイル", p.hidden, "hidden"},
                             {"アーカイブ", p.archive, "archive"},
                             {"システムファイル", p.system, "system"}};
        for (int row = 0; row < 4; ++row) {
            auto* box = new FactBox(QString::fromUtf8(boxes[row].text), this);
            box->setObjectName(QString::fromLatin1(boxes[row].name));
            box->setGeometry(274, 43 + 20 * row, 120, 20);
            box->setChecked(boxes[row].ticked);
            box->setEnabled(p.boxesEnabled);
        }
    }
}

PropertiesWindow::~PropertiesWindow() = default;

PropertiesWindow* showPropertiesWindow(QWidget* owner, const Editor& ed)
{
    // An open window is handed back as it stands, with the facts it read at the start, even if the
    // editor's document differs by now.
    if (openWindow)
        return openWindow;
    openWindow = new PropertiesWindow(owner, ed.doc.path, ed.doc.length);
    showCentred(openWindow);
    return openWindow;
}

PropertiesWindow* openPropertiesWindow() { return openWindow; }

} // namespace kx
