#include "desktop_support.h"

#include <QElapsedTimer>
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

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(20);
    }
    return true;
}

std::string runX(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    waitFor([&] { return process.state() == QProcess::NotRunning; }, 5000);
    return process.readAllStandardOutput().toStdString();
}

std::string xprop(const QWidget& window, const char* property) {
    return runX("xprop", {"-id", QString::number(window.winId()), property});
}

void waitUntilFramed(QWidget& window) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    waitFor([&] {
        return window.frameGeometry() != window.geometry() || window.windowFlags().testFlag(Qt::FramelessWindowHint);
    });
    QTest::qWait(100);
}

void expectInsideScreen(const QWidget& window) {
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    SCOPED_TRACE(typeid(window).name());
    EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
}

QStringList devicePoint(const QWidget& window, QPoint point) {
    const qreal ratio = window.devicePixelRatioF();
    return {QString::number(qRound(point.x() * ratio)), QString::number(qRound(point.y() * ratio))};
}

void clickThroughX(const QWidget& control) {
    const QWidget& window = *control.window();
    const QPoint middle = control.mapTo(&window, control.rect().center());
    runX("xdotool", QStringList{"mousemove", "--window", QString::number(window.winId())} +
                        devicePoint(window, middle) + QStringList{"click", "1"});
}

bool inSight(const QWidget& control) {
    const QWidget& window = *control.window();
    return control.isVisible() && control.visibleRegion() == QRegion(control.rect()) &&
           window.screen()->availableGeometry().contains(window.frameGeometry());
}

bool wheelUntil(QWidget& window, Wheel wheel, const std::function<bool()>& done) {
    const QPoint spot(20, window.height() - 40);
    for (int notch = 0; notch < 40 && !done(); ++notch) {
        runX("xdotool", QStringList{"mousemove", "--window", QString::number(window.winId())} +
                            devicePoint(window, spot) + QStringList{"click", QString::number(static_cast<int>(wheel))});
        QTest::qWait(30);
    }
    return done();
}

bool scrollIntoSight(QWidget& control) {
    QWidget& window = *control.window();
    auto shown = [&] { return inSight(control); };
    return wheelUntil(window, Wheel::Down, shown) || wheelUntil(window, Wheel::Up, shown);
}

void pressKey(const char* key) { runX("xdotool", {"key", key}); }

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

void deleteDialogs() {
    testsupport::processEvents();
    std::vector<ui::Dialog*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<ui::Dialog*>(w)) dialogs.push_back(d);
    for (ui::Dialog* d : dialogs) delete d;
    testsupport::processEvents();
}

void Desktop::SetUp() {
    ui::setProgramFont();
    bandcfg::ResetProgramState();
    bandcall::ResetProgramState();
}

void Desktop::TearDown() {
    deleteDialogs();
    bandcfgWindow.reset();
    bandcallWindow.reset();
    testsupport::processEvents();
}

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

bandcfg::TForm5* Desktop::openAreaDialog() {
    bandcfgWindow->BitBtn13Click();
    auto* dialog = shownDialog<bandcfg::TForm5>();
    if (dialog) waitUntilFramed(*dialog);
    return dialog;
}

}  // namespace desktop
