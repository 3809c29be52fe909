#pragma once
// Answers the modal windows a test expects, one after the other, as a user
// would: each step handles the next modal window or says it is not the one
// it expects. A modal window no step expects is recorded and dismissed, so
// that a wrong turn fails the test instead of waiting forever.

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

namespace kx::test {

class ModalScript {
public:
    using Step = std::function<bool(QWidget*)>;

    explicit ModalScript(std::vector<Step> steps) : steps_(steps.begin(), steps.end())
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(0);
    }
    bool finished() const { return steps_.empty(); }
    // Class names of the modal windows that no step expected.
    const std::vector<QString>& unexpected() const { return unexpected_; }

    // Presses `button` of a message box, noting its text.
    static Step press(QMessageBox::StandardButton button, QString* text = nullptr)
    {
        return [button, text](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->button(button))
                return false;
            if (text)
                *text = box->text();
            box->button(button)->click();
            return true;
        };
    }
    // Types a path into a file dialog and accepts it.
    static Step choose(const QString& path)
    {
        return [path](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog)
                return false;
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            return true;
        };
    }

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (!steps_.empty() && steps_.front()(w)) {
            steps_.pop_front();
            return;
        }
        unexpected_.push_back(QString::fromLatin1(w->metaObject()->className()));
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    }

    std::deque<Step> steps_;
    std::vector<QString> unexpected_;
    QTimer timer_;
};

} // namespace kx::test
