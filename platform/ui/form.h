#pragma once
// Windows: the main windows and the dialogs they open.
//
// A form runs its create handler like any other handler: an exception thrown
// there is shown in the error box and the form is still created and shown.
// A form is released (closed for good) at most once; it is hidden at once and
// destroyed after every running handler has returned (see event_loop.h).
//
// A window larger than the screen's available area (a large scale on a small
// screen) is made to fit it: its controls then scroll inside it, with scroll
// bars only where its layout does not fit. They keep their places, tab order
// and handlers; the window's paint and background presses stay the window's.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <set>
#include <string>

#include "platform/ui/caption_table.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/focus_return.h"

class QScrollArea;

namespace ui {

class Button;

class Form : public QWidget {
public:
    Form();
    void setClientSize(int width, int height);
    void setCaption(const std::string& caption);
    std::string caption() const;
    void setStayOnTop();
    void setNoTitleBar();
    void setNoCloseBox();
    // Centred on the screen, or on another window, with the frame inside the
    // screen's available area; a window larger than the area is first made to
    // fit it, its controls scrolling inside.
    void centreOnScreen();
    void centreOn(const QWidget* other);

    // Scrolls a control of the window into sight, where the window's controls
    // scroll; elsewhere every control is in sight already.
    void scrollIntoSight(QWidget* control);

    // Runs the form's create handler.
    void runCreateHandler(const Handler& formCreate);

    // Closes the form for good; asking again does nothing.
    void release();
    bool released() const { return released_; }

    // A dialog that keeps this window disabled while it is open. The window
    // is enabled again when the last dialog that holds it lets go.
    void disableFor(const Form* dialog);
    void enableFor(const Form* dialog);

    Handler onPaint;
    std::function<bool()> onCloseQuery;  // false keeps the window open
    Handler onClose;                     // after a confirmed close
    Handler onMouseDown;                 // a press on the window's own background

protected:
    void paintEvent(QPaintEvent* event) override;

    // The window's texts in both languages.
    CaptionTable captions_;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Content;

    void centreAt(QPoint centre);
    // Fitted and placed again with the frame the window manager gave it.
    void placeOnceFramed();
    // Makes the window, with the frame the window manager gives it so far,
    // fit the area: the layout's size when it fits, else what fits.
    void fitInside(const QRect& area);
    void moveControlsIntoScrollArea();
    // A press on `surface`, the window or the controls' scrolled surface.
    void pressedOn(const QWidget& surface, QPoint at);

    // The size the layout gives the window's client area.
    QSize layoutSize_;
    // Once the window was too large for its screen: holds the controls.
    QScrollArea* scrollArea_ = nullptr;
    bool released_ = false;
    std::set<const Form*> disabledFor_;
    // Centred before the window manager framed it: the frame, once known, is
    // kept inside the screen too.
    bool framePending_ = false;
};

// A dialog of a main window, created on demand: owned by the application (a
// window whose parent is disabled takes no typing, so it has no parent
// widget), kept on top and centred on its owner. It is transient for the
// window that opened it: it stays above that window, goes with it when it is
// minimised and has no taskbar entry of its own; it has no minimise or
// maximise button.
//
// Escape presses the dialog's Cancel button; a dialog that names none is
// closed as its title bar's close button closes it, if it has one.
//
// Once it is hidden, for good or not, the window that opened it has the
// keyboard focus where it had it before (focus_return.h).
class Dialog : public Form {
public:
    ~Dialog() override;
    Form* owner() const { return owner_; }

protected:
    // The opener is the owner unless another dialog of the owner opened it.
    Dialog(Form* owner, int clientWidth, int clientHeight, Form* opener = nullptr);

    enum class Centre { OnOwner, OnScreen };
    // Runs FormCreate, then shows the dialog centred on its owner or on the screen.
    void open(const Handler& formCreate, Centre centre = Centre::OnOwner);

    // The owner stays disabled until this dialog lets it go.
    void disableOwner();
    // This dialog lets its owner go: enabled unless another dialog holds it.
    void enableOwner();

    // OK and Cancel: the dialog closes for good and lets its owner go. Runs
    // once, however often it is asked (a handler entered again from a message
    // box's loop may ask twice); onClosing runs first.
    void closeDialog();
    Handler onClosing;

    // The button that Escape presses.
    void setCancelButton(Button* cancel);

    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<Form> owner_;
    QPointer<Form> opener_;
    QPointer<Button> cancel_;
    FocusReturn focusReturn_;
};

}  // namespace ui
