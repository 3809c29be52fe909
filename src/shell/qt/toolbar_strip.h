#pragma once
// The 27-pixel strip across the top of the main window with the eleven
// hand-drawn buttons. The rules live in Toolbar; this widget paints what it
// says and turns Qt's mouse, timer and tooltip events into its calls.

#include "shell/toolbar.h"

#include <QRect>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class QMenu;

namespace kx {

class ToolbarStrip : public QWidget, private ToolbarHost {
    Q_OBJECT
public:
    explicit ToolbarStrip(QWidget* parent = nullptr);

    const Toolbar& toolbar() const { return toolbar_; }
    // Enables or greys a button (the enable rules of the edit commands).
    void setButtonEnabled(int index, bool enabled);
    // Redraws a button flat with its picture unpressed.
    void redrawButton(int index);
    // The pictures of the two drop-down buttons; each redraws its button.
    void setSearchMethod(int method);
    void setCharCodeMode(int mode);
    // The pop-up menu a drop-down button (7 or 10) opens; owned by the caller.
    void setDropdownMenu(int index, QMenu* menu);
    // While this answers true the strip treats the mouse as over no button.
    void setMouseSelectingQuery(std::function<bool()> query) { mouseSelectingQuery_ = std::move(query); }
    // Where the search box goes between the two groups, in strip coordinates.
    QRect searchBoxGeometry() const;
    QRect buttonGeometry(int index) const;

    QSize sizeHint() const override { return {640, kStripHeight}; }

signals:
    // A command button was clicked; the main window dispatches it.
    void commandChosen(int command);
    // A button's tooltip is showing: the status bar explains its command.
    void commandHelpRequested(int command);
    // The tooltip went away: status part 0 gets this text (" ").
    void helpTextRequested(const QString& text);
    // The right group moved: the search box must follow.
    void layoutChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ToolbarHost
    void cursorPosition(int& x, int& y) const override;
    bool mouseSelecting() const override { return mouseSelectingQuery_ && mouseSelectingQuery_(); }
    void buttonChanged(int index) override;
    void startHoverTimer() override { hoverTimer_.start(); }
    void stopHoverTimer() override { hoverTimer_.stop(); }
    void captureMouse(bool on) override;
    void setCursorShape(ToolbarCursor cursor) override;
    void sendCommand(int command) override { emit commandChosen(command); }
    bool runDropdownMenu(int index) override;
    void showCommandHelp(int command) override { emit commandHelpRequested(command); }
    void setStatusHelpText(const char* text) override { emit helpTextRequested(QString::fromUtf8(text)); }

    void hideTooltip();
    void pressAfterMenus();

    Toolbar toolbar_{*this};
    QTimer hoverTimer_;
    std::function<bool()> mouseSelectingQuery_;
    std::array<QMenu*, kToolbarButtonCount> menus_{};
    int searchMethod_ = 0;
    int charCodeMode_ = 1;
    int tooltipButton_ = -1;
    bool pressedDuringMenu_ = false;
    int runningMenu_ = -1;
    // A press that reached the strip while a menu was open (Qt may hand the
    // click that closes a pop-up on to the widget beneath, inside the menu's
    // own loop): taken once the menu has returned.
    bool pressWhileMenuOpen_ = false;
    // The click on a drop-down button that closed its own menu. Qt is asked
    // not to hand it on (it does so only now and then); the strip hands it
    // to the toolbar itself once the menu has returned, every time, so the
    // toolbar's rule that such a click opens nothing sees it.
    bool closedByOwnButton_ = false;
    quint64 closingPressTime_ = 0;
};

} // namespace kx
