#include "platform/ui/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include "platform/ui/controls.h"

namespace ui {
namespace {

// The top-left corner of a frame of `size` centred on `centre` and moved
// inside `area`; a frame larger than the area starts at its top-left corner.
// At a scale other than 1 the frame's margins, counted in device-independent
// pixels, are rounded and may come out up to one pixel short of the real
// frame: one pixel is kept spare at the right and bottom.
QPoint placeInside(QPoint centre, QSize frame, const QRect& area) {
    const QSize size = frame + QSize(1, 1);
    if (size.width() > area.width() || size.height() > area.height()) return area.topLeft();
    const int left = std::clamp(centre.x() - size.width() / 2, area.left(), area.left() + area.width() - size.width());
    const int top = std::clamp(centre.y() - size.height() / 2, area.top(), area.top() + area.height() - size.height());
    return {left, top};
}

QScreen* screenAt(QPoint point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

Form::Form() : QWidget(nullptr) { setAttribute(Qt::WA_DeleteOnClose, false); }

void Form::setClientSize(int width, int height) { setFixedSize(width, height); }

void Form::setCaption(const std::string& caption) {
    setIfChanged(windowTitle(), caption, [this](const QString& c) { setWindowTitle(c); });
}

std::string Form::caption() const { return toUtf8(windowTitle()); }

void Form::setStayOnTop() { setWindowFlag(Qt::WindowStaysOnTopHint, true); }

void Form::setNoTitleBar() { setWindowFlag(Qt::FramelessWindowHint, true); }

void Form::setNoCloseBox() {
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
}

void Form::centreOnScreen() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) centreAt(screen->availableGeometry().center());
}

void Form::centreOn(const QWidget* other) {
    if (!other) return centreOnScreen();
    centreAt(other->frameGeometry().center());
}

// A window's position is that of its frame; a window not yet framed counts
// as its client area, and is placed again once the window manager has framed it.
void Form::centreAt(QPoint centre) {
    QScreen* screen = screenAt(centre);
    if (!screen) return;
    framePending_ = !isVisible();
    move(placeInside(centre, frameGeometry().size(), screen->availableGeometry()));
}

void Form::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    const QRect frame = frameGeometry();
    const bool framed = frame != geometry() || windowFlags().testFlag(Qt::FramelessWindowHint);
    if (!framePending_ || !isVisible() || !framed) return;
    framePending_ = false;
    QScreen* screen = screenAt(frame.center());
    if (!screen) return;
    const QPoint inside = placeInside(frame.center(), frame.size(), screen->availableGeometry());
    if (inside != frame.topLeft()) move(inside);
}

void Form::runCreateHandler(const Handler& formCreate) { dispatch(this, formCreate); }

void Form::release() {
    if (released_) return;
    released_ = true;
    hide();
    detail::destroyWhenIdle(this);
}

void Form::disableFor(const Form* dialog) {
    disabledFor_.insert(dialog);
    setEnabled(false);
}

void Form::enableFor(const Form* dialog) {
    disabledFor_.erase(dialog);
    if (disabledFor_.empty()) setEnabled(true);
}

void Form::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    dispatch(this, onPaint);
}

void Form::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    if (onCloseQuery) dispatch(this, [&] { canClose = onCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    dispatch(this, onClose);
    event->accept();
}

void Form::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    // A press that a child control left unhandled (a label, a tab sheet, a
    // right-button press on a check box) bubbles up to here; only a press on
    // the window's own background is the window's.
    if (childAt(event->position().toPoint()) == nullptr) dispatch(this, onMouseDown);
}

// --- Dialog

Dialog::Dialog(Form* owner, int clientWidth, int clientHeight, Form* opener)
    : owner_(owner), opener_(opener ? opener : owner) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(clientWidth, clientHeight);
    setStayOnTop();
    setBackground(this, ButtonFace);
}

Dialog::~Dialog() {
    if (owner_) owner_->enableFor(this);
}

void Dialog::open(const Handler& formCreate, Centre centre) {
    runCreateHandler(formCreate);
    if (opener_) {
        opener_->winId();
        winId();
        windowHandle()->setTransientParent(opener_->windowHandle());
    }
    if (centre == Centre::OnOwner)
        centreOn(owner_);
    else
        centreOnScreen();
    show();
}

void Dialog::disableOwner() {
    if (owner_) owner_->disableFor(this);
}

void Dialog::enableOwner() {
    if (owner_) owner_->enableFor(this);
}

void Dialog::closeDialog() {
    if (released()) return;
    if (onClosing) onClosing();
    release();
    enableOwner();
}

}  // namespace ui
