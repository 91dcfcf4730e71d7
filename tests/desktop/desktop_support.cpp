/*
 * Helpers for desktop tests that drive the two programs' real windows under X. They wait by
 * polling while Qt events run, and call xprop and xdotool as child processes to read window
 * properties and send clicks, keys and wheel notches. They also check frames, focus and
 * visibility. The Desktop fixture resets both programs' state before each test and creates a main
 * window per program on demand, waiting until it is framed. TearDown deletes dialogs before the
 * main windows.
 */
#include "desktop_support.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <typeinfo>
#include <vector>

#include "bandcall/globals.h"
#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/globals.h"
#include "platform/ui/application.h"

namespace desktop {

namespace {

// The frame the window manager drew around a window. The widget's own copy of
// its frame is only brought up to date when the window moves or resizes: a
// window framed where it already stood keeps none; the window system's side
// follows the window manager's frame extents.
QRect frameOf(const QWidget& window) {
    // Before a native window exists, windowHandle is null and the widget's own frame is the only
    // one to read.
    return window.windowHandle() ? window.windowHandle()->frameGeometry() : window.frameGeometry();
}

// Formats as "x,y wxh", e.g. "10,20 300x200", for failure messages.
std::string text(const QRect& r) {
    return QString::asprintf("%d,%d %dx%d", r.x(), r.y(), r.width(), r.height()).toStdString();
}

// Counts the wheel events that reach a window: one a notch.
class WheelNotches : public QObject {
public:
    // Held by QPointer, so if the window is destroyed first, the destructor skips removing the
    // filter.
    explicit WheelNotches(QWindow* window) : window_(window) {
        if (window_) window_->installEventFilter(this);
    }
    ~WheelNotches() override {
        if (window_) window_->removeEventFilter(this);
    }
    int count() const { return count_; }

protected:
    // Returns false so the wheel event still reaches the window; it is only counted.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Wheel) ++count_;
        return false;
    }

private:
    QPointer<QWindow> window_;
    int count_ = 0;
};

}  // namespace

// Polls every 20 ms while qWait runs the event loop, so event-driven work can make done true.
// Returns false once more than timeoutMs has passed.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(20);
    }
    return true;
}

// Blocks until the child ends and records a failure if it does not; the output read so far is
// returned either way.
std::string runX(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(waitFor([&] { return process.state() == QProcess::NotRunning; }))
        << program.toStdString() << " " << arguments.join(' ').toStdString() << " did not end";
    return process.readAllStandardOutput().toStdString();
}

std::string xprop(const QWidget& window, const char* property) {
    return runX("xprop", {"-id", QString::number(window.winId()), property});
}

// A frameless window never gets a frame that differs from its geometry, so it counts as framed at
// once. The ASSERT leaves early if the window is never exposed.
void waitUntilFramed(QWidget& window) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto framed = [&] {
        return frameOf(window) != window.geometry() || window.windowFlags().testFlag(Qt::FramelessWindowHint);
    };
    EXPECT_TRUE(waitFor(framed)) << typeid(window).name() << " not framed";
}

void expectInsideScreen(const QWidget& window) {
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = frameOf(window);
    SCOPED_TRACE(typeid(window).name());
    EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
}

// xdotool works in device pixels: with ratio 1.5, the logical point (20, 360) becomes 30, 540.
QStringList devicePoint(const QWidget& window, QPoint point) {
    const qreal ratio = window.devicePixelRatioF();
    return {QString::number(qRound(point.x() * ratio)), QString::number(qRound(point.y() * ratio))};
}

std::string nameOf(const QWidget* control) {
    if (!control) return "no control";
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return std::string(control->metaObject()->className()) + " \"" + button->text().toStdString() + "\"";
    return control->metaObject()->className();
}

// Focus inside a window that is not active does not count.
bool focusedIn(const QWidget& window, const QWidget* control) {
    return QApplication::activeWindow() == &window && QApplication::focusWidget() == control;
}

void focusOn(QWidget& control) {
    control.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&] { return focusedIn(*control.window(), &control); }))
        << "focus on " << nameOf(QApplication::focusWidget());
}

// Moves to the control's centre relative to its window, then clicks button 1.
void clickThroughX(const QWidget& control) {
    const QWidget& window = *control.window();
    const QPoint middle = control.mapTo(&window, control.rect().center());
    runX("xdotool", QStringList{"mousemove", "--window", QString::number(window.winId())} +
                        devicePoint(window, middle) + QStringList{"click", "1"});
}

// The control must be shown and unclipped (its visible region is its whole rect), and its window's
// frame must lie inside the screen's available area.
bool inSight(const QWidget& control) {
    const QWidget& window = *control.window();
    return control.isVisible() && control.visibleRegion() == QRegion(control.rect()) &&
           window.screen()->availableGeometry().contains(frameOf(window));
}

std::string sightOf(const QWidget& control) {
    const QWidget& window = *control.window();
    return std::string(control.isVisible() ? "shown" : "hidden") + ", in sight " +
           text(control.visibleRegion().boundingRect()) + " of " + text(control.rect()) + ", frame " +
           text(frameOf(window)) + " in " + text(window.screen()->availableGeometry());
}

// Scrolls at 20 px from the left, 40 px above the bottom, for at most 40 notches. After each notch
// it waits until the filter has counted it before sending the next; a notch that never arrives
// fails the test. done is checked once more after the last notch.
bool wheelUntil(QWidget& window, Wheel wheel, const std::function<bool()>& done) {
    const QPoint spot(20, window.height() - 40);
    WheelNotches notches(window.windowHandle());
    for (int notch = 0; notch < 40 && !done(); ++notch) {
        runX("xdotool", QStringList{"mousemove", "--window", QString::number(window.winId())} +
                            devicePoint(window, spot) + QStringList{"click", QString::number(static_cast<int>(wheel))});
        if (!waitFor([&] { return notches.count() > notch; })) {
            ADD_FAILURE() << "a notch of the wheel did not reach the window";
            return false;
        }
    }
    return done();
}

// Tries downward first; if 40 notches do not bring the control into sight, it tries upward.
bool scrollIntoSight(QWidget& control) {
    QWidget& window = *control.window();
    auto shown = [&] { return inSight(control); };
    return wheelUntil(window, Wheel::Down, shown) || wheelUntil(window, Wheel::Up, shown);
}

void pressKey(const char* key) { runX("xdotool", {"key", key}); }

// Checks both Qt's view and the X properties. WM_TRANSIENT_FOR must name the opener's window id in
// the "0x%llx" form.
void expectDialogOf(const QWidget& dialog, const QWidget& opener) {
    SCOPED_TRACE(typeid(dialog).name());
    EXPECT_EQ(dialog.windowType(), Qt::Dialog);
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), opener.windowHandle());
    const std::string transientFor = xprop(dialog, "WM_TRANSIENT_FOR");
    EXPECT_NE(transientFor.find(QString::asprintf("0x%llx", opener.winId()).toStdString()), std::string::npos)
        << transientFor;
    EXPECT_NE(xprop(dialog, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
    // Fixed size: the window manager offers neither resizing nor maximising.
    const std::string actions = xprop(dialog, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("RESIZE"), std::string::npos) << actions;
}

// Only ui::Dialog windows are deleted here; the main windows are left for TearDown to reset.
void deleteDialogs() {
    testsupport::processEvents();
    std::vector<ui::Dialog*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<ui::Dialog*>(w)) dialogs.push_back(d);
    for (ui::Dialog* d : dialogs) delete d;
    testsupport::processEvents();
}

// Resets both programs' globals so a test starts without values left by the one before.
void Desktop::SetUp() {
    ui::setProgramFont();
    bandcfg::ResetProgramState();
    bandcall::ResetProgramState();
}

// Dialogs go first, while the main windows that opened them still exist.
void Desktop::TearDown() {
    deleteDialogs();
    bandcfgWindow.reset();
    bandcallWindow.reset();
    testsupport::processEvents();
}

// Replaces any earlier window. The reference stays valid until TearDown or the next start.
bandcfg::TForm1& Desktop::startBandcfg() {
    bandcfgWindow = std::make_unique<bandcfg::TForm1>();
    bandcfgWindow->show();
    waitUntilFramed(*bandcfgWindow);
    return *bandcfgWindow;
}

bandcall::TForm1& Desktop::startBandcall() {
    bandcallWindow = std::make_unique<bandcall::TForm1>();
    bandcallWindow->show();
    waitUntilFramed(*bandcallWindow);
    return *bandcallWindow;
}

// Needs startBandcfg first, since it dereferences bandcfgWindow. It waits for a frame only when a
// dialog was found; otherwise it returns null.
bandcfg::TForm5* Desktop::openAreaDialog() {
    bandcfgWindow->BitBtn13Click();
    auto* dialog = shownDialog<bandcfg::TForm5>();
    if (dialog) waitUntilFramed(*dialog);
    return dialog;
}

}  // namespace desktop
