#pragma once
// The patch engines' host in a Qt window: the title, the preview pane and
// the busy form through the window; messages as boxes owned by it; between
// blocks the pending events are handled, so the window stays live.

#include "patch/patch_host.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>

class QWidget;

namespace kx {

class QtPatchHost : public QObject, public PatchHost {
public:
    struct Form {
        std::function<void()> enterBusy;
        std::function<void()> leaveBusy;
        std::function<void(std::string_view)> replacePreview;
        std::function<void(std::string_view)> appendPreview;
    };
    QtPatchHost(QWidget* window, Prompts& prompts, Form form);
    ~QtPatchHost() override;

    void setTitle(std::string_view title) override;
    void replacePreview(std::string_view text) override;
    void appendPreview(std::string_view text) override;
    void enterBusyForm() override;
    void leaveBusyForm() override;
    bool pumpOneMessage() override;
    void repostQuit() override;
    Answer messageBox(const std::string& text, unsigned style) override;

    // Events are handed over at most this often: within a frame, and never
    // so often that the handing over costs more than the work.
    static constexpr std::chrono::milliseconds kPumpInterval{8};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Prompts& prompts_;
    Form form_;
    std::int64_t lastPumpMs_ = 0;
    bool quitSeen_ = false;
};

// "\r\n" and lone "\r" as the line breaks Qt shows.
QString shownText(std::string_view text);

} // namespace kx
