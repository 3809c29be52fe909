#include "shell/qt/search_box.h"

#include "platform/cp932.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

namespace kx {
namespace {

std::size_t cp932Bytes(const QString& text) { return cp932::fromUtf8(text.toStdString()).size(); }

// As an edit field with a byte limit: what does not fit of a typed or
// pasted text is dropped, from the end of what came in.
class ByteLimit : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        while (cp932Bytes(input) > std::size_t(kSearchTextLimit) && pos > 0) {
            int from = pos - 1;
            if (from > 0 && input.at(from).isLowSurrogate() && input.at(from - 1).isHighSurrogate())
                --from;
            input.remove(from, pos - from);
            pos = from;
        }
        return cp932Bytes(input) > std::size_t(kSearchTextLimit) ? Invalid : Acceptable;
    }
};

} // namespace

SearchBox::SearchBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("searchBox"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // What is typed is searched as typed: no completion from the list.
    setCompleter(nullptr);
    setMaxCount(16);
    setDuplicatesEnabled(true);
    // The interface's 10-point bold font.
    QFont bold = font();
    bold.setPointSize(10);
    bold.setBold(true);
    setFont(bold);
    lineEdit()->setValidator(new ByteLimit(this));
    lineEdit()->installEventFilter(this);
    installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString& text) { emit searchTextChanged(!text.isEmpty()); });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) { emit entryChosen(); });
}

std::string SearchBox::searchText() const { return lineEdit()->text().toStdString(); }

void SearchBox::setHistory(const std::vector<std::string>& entries)
{
    const QString text = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    {
        const QSignalBlocker noComboSignals(this);
        const QSignalBlocker noEditSignals(lineEdit());
        clear();
        for (const std::string& e : entries)
            addItem(QString::fromStdString(e));
        if (!entries.empty() && entries.front() == text.toStdString())
            setCurrentIndex(0);
        else
            setCurrentIndex(-1);
        lineEdit()->setText(text);
        lineEdit()->setCursorPosition(cursor);
    }
}

void SearchBox::setJumpColour(const QColor* colour)
{
    QPalette p = lineEdit()->palette();
    p.setColor(QPalette::Text, colour ? *colour : palette().color(QPalette::Text));
    p.setColor(QPalette::Base, colour ? QColor(Qt::white) : palette().color(QPalette::Base));
    lineEdit()->setPalette(p);
    lineEdit()->update();
}

bool SearchBox::eventFilter(QObject* watched, QEvent* event)
{
    // The combo box takes the focus and hands keys to its edit field
    // directly, so both are watched.
    if ((watched == lineEdit() || watched == this) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            emit enterPressed();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace kx
