#include "platform/ui/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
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

// The client size of a window whose layout is `layout` where `room` is left
// for it: the layout's own size when it fits, else what fits. A direction that
// does not fit takes a scroll bar `bar` pixels thick from the other one.
QSize sizeWithin(QSize layout, QSize room, int bar) {
    const bool across = layout.width() > room.width();
    const bool down = layout.height() > room.height();
    return {std::min(layout.width() + (down ? bar : 0), room.width()),
            std::min(layout.height() + (across ? bar : 0), room.height())};
}

// Tab brings the control it reaches into sight. A control disabled while it
// has the focus hands it on to the next one too, but the view stays where it
// is: the user did not move, and what they watch (a write's progress at the
// window's bottom edge) stays in sight.
class ScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override {
        const QWidget* focused = window()->focusWidget();
        if (focused && !focused->isEnabled()) return QWidget::focusNextPrevChild(next);
        return QScrollArea::focusNextPrevChild(next);
    }
};

}  // namespace

// The surface the controls lie on once they scroll: painting it is painting
// the window, and a press on its background is a press on the window's.
class Form::Content : public QWidget {
public:
    explicit Content(Form* form) : form_(form) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        dispatch(form_, form_->onPaint);
    }
    void mousePressEvent(QMouseEvent* event) override {
        QWidget::mousePressEvent(event);
        form_->pressedOn(*this, event->position().toPoint());
    }

private:
    Form* form_;
};

Form::Form() : QWidget(nullptr) { setAttribute(Qt::WA_DeleteOnClose, false); }

void Form::setClientSize(int width, int height) {
    layoutSize_ = QSize(width, height);
    setFixedSize(layoutSize_);
}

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
// as its client area, and is fitted and placed again once the window manager
// has framed it.
void Form::centreAt(QPoint centre) {
    QScreen* screen = screenAt(centre);
    if (!screen) return;
    framePending_ = !isVisible();
    fitInside(screen->availableGeometry());
    move(placeInside(centre, frameGeometry().size(), screen->availableGeometry()));
}

void Form::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeOnceFramed();
}

// Some window systems frame a window as it is shown, others later.
void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeOnceFramed();
}

void Form::placeOnceFramed() {
    const bool framed = frameGeometry() != geometry() || windowFlags().testFlag(Qt::FramelessWindowHint);
    if (!framePending_ || !isVisible() || !framed) return;
    framePending_ = false;
    const QPoint centre = frameGeometry().center();
    QScreen* screen = screenAt(centre);
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize before = size();
    fitInside(area);
    const QRect frame = frameGeometry();
    if (size() != before || !area.contains(frame.adjusted(0, 0, 1, 1))) move(placeInside(centre, frame.size(), area));
}

// One pixel is kept spare, as placeInside keeps it.
void Form::fitInside(const QRect& area) {
    if (layoutSize_.isEmpty()) return;
    const QSize frameMargins = frameGeometry().size() - size();
    const QSize room = area.size() - frameMargins - QSize(1, 1);
    const QSize fitted = sizeWithin(layoutSize_, room, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (fitted == size()) return;
    if (!scrollArea_) moveControlsIntoScrollArea();
    setFixedSize(fitted);
}

// The controls move onto a surface of the layout's size inside a scroll area
// that fills the window. They keep their stacking, their shown or hidden
// state and, as they stay in the same window, their tab order; the control
// that has the focus keeps it.
void Form::moveControlsIntoScrollArea() {
    QList<QWidget*> controls;
    for (QObject* child : children())
        if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow()) controls.push_back(control);
    QWidget* focused = focusWidget();

    auto* scrollArea = new ScrollArea(this);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    auto* content = new Content(this);
    content->setFixedSize(layoutSize_);
    scrollArea->setWidget(content);
    // Moved onto a surface not yet shown, a control keeps its shown or hidden
    // state (onto a shown one it would be hidden).
    for (QWidget* control : controls) control->setParent(content);
    scrollArea->setGeometry(rect());
    scrollArea->show();
    scrollArea_ = scrollArea;
    if (focused) focused->setFocus();
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (scrollArea_) scrollArea_->setGeometry(rect());
}

void Form::scrollIntoSight(QWidget* control) {
    if (scrollArea_) scrollArea_->ensureWidgetVisible(control, 0, 0);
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
    pressedOn(*this, event->position().toPoint());
}

// A press that a child control left unhandled (a label, a tab sheet, a
// right-button press on a check box) bubbles up to here; only a press on
// the window's own background is the window's.
void Form::pressedOn(const QWidget& surface, QPoint at) {
    if (surface.childAt(at) == nullptr) dispatch(this, onMouseDown);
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
    // Noted before the create handler, which may disable the opener and so
    // take the focus from it.
    focusReturn_ = FocusReturn(opener_);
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

void Dialog::setCancelButton(Button* cancel) { cancel_ = cancel; }

// A key that no control took (an edit, a list or a button leaves Escape
// alone) comes here.
void Dialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        Form::keyPressEvent(event);
        return;
    }
    event->accept();
    if (cancel_)
        cancel_->click();
    else if (windowFlags().testFlag(Qt::WindowCloseButtonHint))
        close();
}

// A dialog hidden by its own handler has its owner enabled again only after
// it is hidden; the focus goes back once that handler has returned. A window
// minimised by the window manager keeps its focus where it is.
void Dialog::hideEvent(QHideEvent* event) {
    Form::hideEvent(event);
    if (!event->spontaneous()) focusReturn_.giveBackLater();
}

}  // namespace ui
