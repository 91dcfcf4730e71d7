#include "platform/ui/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "platform/ui/controls.h"

namespace ui {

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
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void Form::centreOn(const QWidget* other) {
    if (!other) return centreOnScreen();
    QRect r = other->frameGeometry();
    move(r.center() - QPoint(width() / 2, height() / 2));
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

Dialog::Dialog(Form* owner, int clientWidth, int clientHeight) : owner_(owner) {
    setClientSize(clientWidth, clientHeight);
    setStayOnTop();
    setBackground(this, ButtonFace);
}

Dialog::~Dialog() {
    if (owner_) owner_->enableFor(this);
}

void Dialog::open(const Handler& formCreate, Centre centre) {
    runCreateHandler(formCreate);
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
