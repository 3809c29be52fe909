/*
 * Provides the shell of the patch windows: widget makers with shared fonts, a bottom row placed
 * from the window size, and closing that respects a running engine. The constructor prepares the
 * fonts, prompts and host that the makers and engines need, and a derived window calls
 * addBottomRow once its pane exists. Two states steer closing: host_->busy, which is cleared to
 * ask the engine to stop, and running_, which is true while runEngine is on the stack. A close
 * confirmed during a run is kept in closeAfterRun_ and carried out by runEngine.
 */
#include "patch/qt/patch_window.h"

#include "platform/qt/artwork.h"
#include "platform/qt/hand_cursors.h"
#include "platform/qt/qt_prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSizeGrip>

namespace kx {
namespace {

// The window constructed last; the destructor clears it only if no later window has taken its
// place.
PatchWindow* openWindow = nullptr;

const QColor kTeal(0, 128, 128);
const QColor kSilver(192, 192, 192);

// Height in pixels of a font of the given points, as the screen shows it.
int pixelsOfPoints(int points, const QWidget* widget)
{
    const int dpi = widget->logicalDpiY() > 0 ? widget->logicalDpiY() : 96;
    // Adding 36, half of 72, rounds to the nearest pixel: at 96 dpi 10 points give 996 / 72 = 13,
    // and 9 points give 900 / 72 = 12.
    return (points * dpi + 36) / 72;
}

// Pointing hand while over a button, pressing hand while it is held down.
class HandCursors : public QObject {
public:
    using QObject::QObject;

protected:
    // Changes the cursor and returns false, so the button still receives the event. Leave resets
    // the cursor as well as release does. The static_cast relies on the filter being installed on
    // widgets alone, as withHandCursors does.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            w->setCursor(pressingHandCursor());
        else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Leave)
            w->setCursor(pointingHandCursor());
        return false;
    }
};

void withHandCursors(QWidget* button, QObject* filter)
{
    button->setCursor(pointingHandCursor());
    button->installEventFilter(filter);
}

} // namespace

TitledFrame::TitledFrame(const QString& title, QWidget* parent, bool rule) : QWidget(parent), title_(title), rule_(rule)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TitledFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    // Half the text height, so that the line runs through the middle of the title.
    const int top = fm.height() / 2;
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the inset.
    // With a width of 340 the dark outline covers columns 0 to 338 and the light one 1 to 339,
    // both inside the widget.
    const QRect r = rect().adjusted(0, top, -1, -1);
    // An etched edge: dark line with a light one beside it.
    p.setPen(palette().color(QPalette::Dark));
    if (rule_)
        p.drawLine(0, top, width() - 1, top);
    else
        p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    if (rule_)
        p.drawLine(0, top + 1, width() - 1, top + 1);
    else
        p.drawRect(r.adjusted(1, 1, 0, 0));
    if (title_.isEmpty())
        return;
    const int w = fm.horizontalAdvance(title_);
    // The title ends 9 pixels before the right edge; filling its box first breaks the line behind
    // the text.
    const QRect box(width() - 9 - w, 0, w, fm.height());
    p.fillRect(box, kSilver);
    p.setPen(kTeal);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, title_);
}

void setPatchWindowIcon(QWidget* window)
{
    // The program's icon, as the main window has it.
    window->setWindowIcon(programIcon());
}

// An owned window is a dialog of its owner, so that the desktop keeps it
// above the owner (transient for it) and minimizes the two together; it has
// no minimize box. The window of a patch-only start stands alone and has one.
PatchWindow::PatchWindow(QWidget* owner, const PatchWindowContext& context, Prompts* prompts, const QString& title,
                         std::uint32_t showSettingsBit)
    : QWidget(owner, (owner ? Qt::Dialog : Qt::Window) | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                         (owner ? Qt::WindowFlags() : Qt::WindowMinimizeButtonHint)),
      context_(context), showSettingsBit_(showSettingsBit), owner_(owner), handCursors_(new HandCursors(this))
{
    openWindow = this;
    // Closing destroys the window, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    if (owner)
        setWindowModality(Qt::WindowModal);
    setWindowTitle(title);
    setPatchWindowIcon(this);
    setAutoFillBackground(true);
    if (!prompts) {
        // Dialogs of these prompts belong to this window, whichever Owner is asked for.
        ownPrompts_ = std::make_unique<QtPrompts>([this](Owner) { return static_cast<QWidget*>(this); });
        prompts = ownPrompts_.get();
    }
    prompts_ = prompts;
    // The callbacks reach virtual methods of the derived window, so no engine may use the host
    // before that window's constructor has built its widgets. host_ is declared after ownPrompts_
    // and is therefore destroyed first, while the prompts it was given still exist.
    host_ = std::make_unique<QtPatchHost>(this, *prompts_,
                                          QtPatchHost::Form{[this] { enterBusyForm(); }, [this] { leaveBusyForm(); },
                                                            [this](std::string_view t) { replacePreview(t); },
                                                            [this](std::string_view t) { appendPreview(t); }});

    const QFont base = QApplication::font();
    const auto make = [&](int points, bool bold, bool underline) {
        QFont f = base;
        // A Japanese face of its own (the proportional one, as the system's
        // interface font is), the desktop's face where it is missing.
        f.setFamilies(QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")} + base.families());
        f.setPixelSize(pixelsOfPoints(points, this));
        f.setBold(bold);
        f.setUnderline(underline);
        return f;
    };
    headingFont_ = make(9, false, true);
    fieldFont_ = make(10, false, false);
    buttonFont_ = make(9, false, false);
    labelFont_ = make(10, true, false);
    setFont(buttonFont_);
}

// Hands the activation back to the owner, unless the owner is hidden.
PatchWindow::~PatchWindow()
{
    if (openWindow == this)
        openWindow = nullptr;
    if (owner_ && owner_->isVisible())
        owner_->activateWindow();
}

PatchWindow* PatchWindow::current() { return openWindow; }

QLabel* PatchWindow::addHeading(const QString& text, int x, int y, int w, int h, Qt::Alignment align)
{
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(headingFont_);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setGeometry(x, y, w, h);
    return label;
}

QLabel* PatchWindow::addLabel(const QString& text, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(labelFont_);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the teal set as the Window colour would not be painted.
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, kTeal);
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(x, y, w, h);
    return label;
}

QLineEdit* PatchWindow::addField(int x, int y, int w, int h)
{
    auto* field = new QLineEdit(this);
    field->setFont(fieldFont_);
    field->setGeometry(x, y, w, h);
    setFieldLook(field, false);
    return field;
}

QPushButton* PatchWindow::addButton(const QString& text, int x, int y, int w, int h)
{
    auto* button = new QPushButton(text, this);
    button->setFont(buttonFont_);
    button->setAutoDefault(false);
    button->setGeometry(x, y, w, h);
    withHandCursors(button, handCursors_);
    return button;
}

QCheckBox* PatchWindow::addCheckBox(const QString& text, int x, int y, int w, int h)
{
    auto* box = new QCheckBox(text, this);
    box->setFont(buttonFont_);
    box->setGeometry(x, y, w, h);
    withHandCursors(box, handCursors_);
    return box;
}

TitledFrame* PatchWindow::addFrame(const QString& title, int x, int y, int w, int h, bool rule)
{
    auto* frame = new TitledFrame(title, this, rule);
    frame->setFont(buttonFont_);
    frame->setGeometry(x, y, w, h);
    // Puts the frame beneath its siblings, so it may be made after the controls it surrounds
    // without covering them.
    frame->lower();
    return frame;
}

void PatchWindow::setFieldLook(QWidget* field, bool optionDisables)
{
    // Black on white while the field counts; the disabled look while its
    // option turns it off.
    field->setEnabled(!optionDisables);
    // The Disabled colour group is left alone, which is what gives a switched-off field its grey
    // look.
    QPalette pal = field->palette();
    pal.setColor(QPalette::Active, QPalette::Base, Qt::white);
    pal.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
    pal.setColor(QPalette::Active, QPalette::Text, Qt::black);
    pal.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
    field->setPalette(pal);
}

// The buttons get their final x here, while y = 0 holds just until placeBottomRow. The opening
// size is 546 by 251, or 546 by 300 with the settings area shown. The last call is needed because
// a hidden widget gets its resize event only when it is shown.
void PatchWindow::addBottomRow(const QString& runText, const QString& secondText, QPlainTextEdit* pane)
{
    pane_ = pane;
    settingsButton_ = addButton(QStringLiteral("設定表示(&S)"), 33, 0, 100, 22);
    settingsButton_->setCheckable(true);
    settingsButton_->setChecked(settingsShown());
    runButton_ = addButton(runText, 165, 0, 100, 22);
    secondButton_ = addButton(secondText, 281, 0, 100, 22);
    closeButton_ = addButton(QStringLiteral("閉じる(&C)"), 413, 0, 100, 22);
    connect(settingsButton_, &QPushButton::clicked, this, &PatchWindow::toggleSettings);
    connect(closeButton_, &QPushButton::clicked, this, &PatchWindow::closeClicked);
    grip_ = new QSizeGrip(this);
    grip_->setGeometry(kClientWidth - 16, kClientHeight - 16, 16, 16);
    updateMinimumSize();
    resize(kClientWidth, kClientHeight + (settingsShown() ? kSettingsGrowth : 0));
    placeBottomRow();
}

void PatchWindow::updateMinimumSize()
{
    setMinimumSize(kClientWidth, kClientHeight + (settingsShown() ? kSettingsGrowth : 0));
}

void PatchWindow::placeBottomRow()
{
    // A resize event may come before addBottomRow has made the row.
    if (!closeButton_)
        return;
    const int w = width();
    const int h = height();
    // In a window 300 high the buttons move to y = 272 and, being 22 high, leave 6 pixels below
    // them.
    for (QPushButton* b : {settingsButton_, runButton_, secondButton_, closeButton_})
        b->move(b->x(), h - 28);
    grip_->move(w - 16, h - 16);
    grip_->setVisible(!isMaximized());
    // The pane takes up all extra width and height: 546 by 251 gives 170 by 188. The lower bound
    // of 0 keeps the size from going negative.
    if (pane_)
        pane_->resize(std::max(0, w - 376), std::max(0, h - 63));
}

void PatchWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBottomRow();
}

void PatchWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Maximizing and restoring decide whether the grip is visible.
    if (event->type() == QEvent::WindowStateChange)
        placeBottomRow();
}

// The flag word decides, not the button. A click has already flipped the checkable button, and
// setChecked brings it into line with the flag.
void PatchWindow::toggleSettings()
{
    const bool show = !settingsShown();
    context_.flags->set(showSettingsBit_, show);
    settingsButton_->setChecked(show);
    settingsAreaShown(show);
    // Raising the minimum also enlarges a window that is below it; lowering it leaves the size as
    // it is.
    updateMinimumSize();
    if (show) {
        // The window grows to 300 pixels in all when it is lower; hiding the
        // area never shrinks it.
        if (frameGeometry().height() < 300)
            resize(width(), 300);
    }
}

void PatchWindow::setFormBusy(bool busy, std::initializer_list<QLineEdit*> fields)
{
    busyForm_ = busy;
    for (QLineEdit* field : fields)
        field->setReadOnly(busy);
    pane_->setReadOnly(busy);
    if (busy) {
        runButton_->setEnabled(false);
        secondButton_->setEnabled(false);
    }
    closeButton_->setText(busy ? QStringLiteral("キャンセル(&C)") : QStringLiteral("閉じる(&C)"));
}

// The second button, No, is the default, so Enter lets the run go on. The caller clears the flag;
// this method just asks.
bool PatchWindow::askStop(bool closing)
{
    const char* text =
        closing ? "現在、処理中です。\r\n中断してウィンドウを閉じますか？" : "現在、処理中です。\r\n中断しますか？";
    return prompts_->messageBox(text, MbYesNo | MbIconWarning | MbDefButton2, Owner::PatchWindow) == Answer::Yes;
}

// While the host is busy the button cancels the run and the window stays open. Once the flag is
// cleared but the engine has not returned, running_ is still true and a click does nothing.
// Otherwise it closes the window.
void PatchWindow::closeClicked()
{
    if (host_->busy) {
        if (askStop(false))
            host_->busy = false;
        return;
    }
    if (!running_)
        close();
}

void PatchWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeClicked();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PatchWindow::closeEvent(QCloseEvent* event)
{
    if (running_) {
        // The engine still runs on this window: it goes once the engine
        // has looked at the flag and returned.
        event->ignore();
        // The user has already agreed to close, so the question is not put again.
        if (closeAfterRun_)
            return;
        // If the host is no longer busy but the engine has not returned, the close is dropped
        // without a question. After Yes, runEngine calls close() again with running_ false, and
        // that event is accepted below.
        if (host_->busy && askStop(true)) {
            host_->busy = false;
            closeAfterRun_ = true;
        }
        return;
    }
    event->accept();
}

} // namespace kx
