#pragma once
// Message boxes, the beep and the file dialogs, as Qt shows them.

#include "platform/prompts.h"

#include <functional>

class QWidget;

namespace kx {

class QtPrompts : public Prompts {
public:
    // Finds the widget that owns a message box; null leaves it unowned.
    explicit QtPrompts(std::function<QWidget*(Owner)> ownerWidget = {}) : ownerWidget_(std::move(ownerWidget)) {}

    Answer messageBox(const std::string& text, unsigned style, Owner owner) override;
    void beep() override;
    std::optional<std::string> askFile(const FileDialogRequest& request) override;
    std::optional<std::string> askFolder(const std::string& title, Owner owner) override;

private:
    QWidget* widgetFor(Owner owner) const;

    std::function<QWidget*(Owner)> ownerWidget_;
    QWidget* activeDialog_ = nullptr; // the open file dialog owns the boxes it raises
};

} // namespace kx
