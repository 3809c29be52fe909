#pragma once
// The search box on the toolbar strip: an editable drop-down whose list is
// the search history, its text limited to 255 bytes in code page 932. Enter
// searches (or jumps); every text change and a choice from the list tell the
// main window to enable the search commands.

#include <QComboBox>

#include <string>
#include <vector>

namespace kx {

inline constexpr int kSearchTextLimit = 255;

class SearchBox : public QComboBox {
    Q_OBJECT
public:
    explicit SearchBox(QWidget* parent = nullptr);

    // The edit field's text as UTF-8.
    std::string searchText() const;
    // Refills the list, keeping the edit field's text.
    void setHistory(const std::vector<std::string>& entries);
    // The edit field's text colour: navy or maroon in jump mode, the
    // default otherwise.
    void setJumpColour(const QColor* colour);

signals:
    void enterPressed();
    void searchTextChanged(bool notEmpty);
    void entryChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kx
