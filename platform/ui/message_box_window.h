#pragma once
// The window of a message box as the real presenter shows it: Qt's message
// box, wide enough for its caption in the window manager's title bar, and
// never larger than the screen's available area. A text that would make it
// taller than the screen scrolls inside the box, above its buttons, which
// stay in sight. A box that fits is Qt's box as it is.

#include <QMessageBox>

class QScrollArea;

namespace ui {

class MessageBoxWindow : public QMessageBox {
public:
    MessageBoxWindow(Icon icon, const QString& caption, const QString& text, StandardButtons buttons);

    // The area the text scrolls in, or nullptr while the text shows whole.
    QScrollArea* textScrollArea() const { return textScrollArea_; }

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void keepCaptionWhole();
    // Made smaller, its text scrolling, when its frame would not fit the
    // screen's available area; then placed again.
    void fitInsideScreen();
    // The frame's sizes beyond the client area: the window manager's, once
    // it has framed the box; before, the title bar it is expected to draw.
    QSize frameMargins() const;
    bool framed() const;
    void moveTextIntoScrollArea();

    QScrollArea* textScrollArea_ = nullptr;
    // Fitted with the frame expected; fitted again once the real one is known.
    bool framePending_ = false;
};

}  // namespace ui
