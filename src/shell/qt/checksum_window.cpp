/*
 * Shows a row for each digest and runs one DigestJob over the chosen bytes, following it with a
 * timer. The constructor builds the rows, starts the job and the timer and polls once; poll()
 * moves the bar until the job has finished, then showResults() fills the rows and ends the
 * polling. shown_ marks that last step: running() stays true until it is set, even after a cancel.
 * openWindow tracks the single window and goes null by itself when Qt destroys it.
 */
#include "shell/qt/checksum_window.h"

#include "editor/editor.h"
#include "platform/clipboard.h"
#include "platform/qt/window_centring.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kx {
namespace {

QPointer<ChecksumWindow> openWindow;

// How often the window looks at a run's progress.
constexpr int kPollMilliseconds = 50;
constexpr int kProgressSteps = 1000;

QString rangeText(const Editor& ed)
{
    const ViewState& v = ed.view;
    // The selection is named only when checksumRange() answers as many bytes as it holds, which
    // keeps the label in step with the job's input. The end is exclusive, hence the - 1: 0x10 to
    // 0x20 shows as 00000010-0000001F (16 bytes).
    if (v.hasSelection() && checksumRange(ed.doc, v.selectionStart, v.selectionEnd).size() ==
                                std::size_t(v.selectionEnd - v.selectionStart))
        return QString::asprintf("対象: 選択範囲 %08X-%08X (%d bytes)", unsigned(v.selectionStart),
                                 unsigned(v.selectionEnd - 1), v.selectionEnd - v.selectionStart);
    return QString::asprintf("対象: ファイル全体 (%d bytes)", ed.doc.length);
}

} // namespace

ChecksumWindow::ChecksumWindow(QWidget* owner, Editor& ed)
    : OwnedWindow(owner, "チェックサム/ハッシュ", Escape::WithAnyModifiers), ed_(ed)
{
    setObjectName(QStringLiteral("checksumWindow"));

    auto* top = new QVBoxLayout(this);
    auto* range = new QLabel(rangeText(ed), this);
    range->setObjectName(QStringLiteral("range"));
    range->setTextFormat(Qt::PlainText);
    top->addWidget(range);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < kAllDigests.size(); ++i) {
        const int row = int(i);
        auto* name = new QLabel(QString::fromLatin1(digestName(kAllDigests[i])), this);
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(digestName(kAllDigests[i])));
        field->setReadOnly(true);
        field->setFont(fixed);
        // Room for SHA-512's 128 digits.
        field->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(130, QLatin1Char('0'))));
        auto* copy = new QPushButton(QStringLiteral("コピー(&%1)").arg(row + 1), this);
        copy->setEnabled(false);
        connect(copy, &QPushButton::clicked, this, [this, field] {
            if (ed_.clipboard && !field->text().isEmpty())
                ed_.clipboard->setText(field->text().toStdString());
        });
        grid->addWidget(name, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(copy, row, 2);
        // fields_ and copies_ share the index of kAllDigests. The lookups by kind rely on it, and
        // so does showResults(), which is why the job gets its kinds in the same order.
        fields_.push_back(field);
        copies_.push_back(copy);
    }
    top->addLayout(grid);

    auto* bottom = new QHBoxLayout;
    state_ = new QLabel(QStringLiteral("計算中..."), this);
    state_->setObjectName(QStringLiteral("state"));
    progress_ = new QProgressBar(this);
    progress_->setRange(0, kProgressSteps);
    stop_ = new QPushButton(QStringLiteral("中止(&S)"), this);
    stop_->setObjectName(QStringLiteral("stop"));
    // One button serves both stages: during a run it only cancels, and the window stays open to
    // show that the run stopped.
    connect(stop_, &QPushButton::clicked, this, [this] {
        if (running())
            job_->cancel();
        else
            close();
    });
    bottom->addWidget(state_);
    bottom->addWidget(progress_, 1);
    bottom->addWidget(stop_);
    top->addLayout(bottom);

    const std::span<const std::uint8_t> bytes = checksumRange(ed.doc, ed.view.selectionStart, ed.view.selectionEnd);
    job_ = std::make_unique<DigestJob>(bytes, std::vector<DigestKind>(kAllDigests.begin(), kAllDigests.end()));
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &ChecksumWindow::poll);
    timer_->start(kPollMilliseconds);
    // Enter or Space stops a run at once.
    stop_->setFocus(Qt::OtherFocusReason);

    adjustSize();
    // A short run may be over already, and then its results show without waiting for the first
    // tick. It needs job_, timer_ and the widgets in place, so it comes last.
    poll();
}

ChecksumWindow::~ChecksumWindow() = default; // the job's end cancels and waits for a run

QLineEdit* ChecksumWindow::digestField(DigestKind kind) const
{
    for (std::size_t i = 0; i < kAllDigests.size(); ++i)
        if (kAllDigests[i] == kind)
            return fields_[i];
    return nullptr;
}

QPushButton* ChecksumWindow::copyButton(DigestKind kind) const
{
    for (std::size_t i = 0; i < kAllDigests.size(); ++i)
        if (kAllDigests[i] == kind)
            return copies_[i];
    return nullptr;
}

void ChecksumWindow::poll()
{
    if (!job_ || shown_)
        return;
    progress_->setValue(int(job_->fraction() * kProgressSteps));
    if (job_->finished())
        showResults();
}

void ChecksumWindow::showResults()
{
    // Set first: from here on poll() does nothing and running() is false.
    shown_ = true;
    timer_->stop();
    // poll() comes here only after finished(), so this collects the outcome of a run that has
    // ended. Without a value the run counts as stopped: the fields stay empty, the copy buttons
    // disabled and the bar where it stood.
    const auto& results = job_->wait();
    if (results) {
        for (std::size_t i = 0; i < fields_.size() && i < results->size(); ++i) {
            fields_[i]->setText(QString::fromStdString((*results)[i]));
            // Shows a long digest from its first digit rather than its end.
            fields_[i]->setCursorPosition(0);
            copies_[i]->setEnabled(true);
        }
        progress_->setValue(kProgressSteps);
        state_->setText(QStringLiteral("完了"));
    } else {
        state_->setText(QStringLiteral("中止しました"));
    }
    stop_->setText(QStringLiteral("閉じる(&C)"));
    stop_->setFocus(Qt::OtherFocusReason);
}

void ChecksumWindow::closeEvent(QCloseEvent* event)
{
    if (job_ && !shown_)
        job_->cancel();
    OwnedWindow::closeEvent(event);
}

ChecksumWindow* showChecksumWindow(QWidget* owner, Editor& ed)
{
    // A second call leaves the open window as it is, with the range it started on.
    if (openWindow)
        return openWindow;
    openWindow = new ChecksumWindow(owner, ed);
    showCentredOver(openWindow, owner);
    return openWindow;
}

ChecksumWindow* openChecksumWindow() { return openWindow; }

// Can still be true after a close in mid-run, until the window object is gone, because shown_ is
// not set by closing.
bool checksumRunning() { return openWindow && openWindow->running(); }

} // namespace kx
