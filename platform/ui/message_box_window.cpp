#include "platform/ui/message_box_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace ui {
namespace {

// The window manager's title font, bold as title bars draw it.
QFontMetrics titleFontMetrics() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font);
}

// A title bar is about one and a half lines of its font high.
int titleBarHeight() { return titleFontMetrics().height() * 3 / 2; }

// Fewest lines of text a scrolling text shows.
constexpr int MinimumScrolledLines = 3;

}  // namespace

MessageBoxWindow::MessageBoxWindow(Icon icon, const QString& caption, const QString& text,
                                   StandardButtons buttons)
    : QMessageBox(icon, caption, text, buttons) {
    keepCaptionWhole();
}

// The window manager draws a box's caption in its title bar, beside the
// window's icon and buttons, and cuts it short where the box is narrower than
// that: the box is kept wide enough for the caption in the desktop's title
// font, with room for the icon and three buttons, each about as wide as the
// bar is high.
void MessageBoxWindow::keepCaptionWhole() {
    const QString caption = windowTitle().trimmed();
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (caption.isEmpty() || !grid) return;
    const QFontMetrics metrics = titleFontMetrics();
    const int width = metrics.horizontalAdvance(caption) + 4 * metrics.height() * 3 / 2;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Qt sizes the box to its text and places it as it shows.
void MessageBoxWindow::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    framePending_ = !framed();
    fitInsideScreen();
}

// Some window systems frame a window as it is shown, others later.
void MessageBoxWindow::moveEvent(QMoveEvent* event) {
    QMessageBox::moveEvent(event);
    if (!framePending_ || !isVisible() || !framed()) return;
    framePending_ = false;
    fitInsideScreen();
}

bool MessageBoxWindow::framed() const { return frameGeometry() != geometry(); }

QSize MessageBoxWindow::frameMargins() const {
    if (framed()) return frameGeometry().size() - size();
    return {0, titleBarHeight()};
}

// One pixel is kept spare: at a scale other than 1 the frame's margins may
// come out a pixel short of the real frame.
void MessageBoxWindow::fitInsideScreen() {
    const QRect area = screen()->availableGeometry();
    const int room = area.height() - frameMargins().height() - 1;
    if (height() <= room) return;
    if (!textScrollArea_) moveTextIntoScrollArea();
    if (!textScrollArea_) return;  // a box without Qt's text label: left as Qt made it
    const int lines = MinimumScrolledLines * textScrollArea_->widget()->fontMetrics().lineSpacing();
    textScrollArea_->setFixedHeight(std::max(lines, textScrollArea_->height() - (height() - room)));
    // Qt sizes the box again from its layout, now holding the scrolling text.
    QEvent layoutRequest(QEvent::LayoutRequest);
    QApplication::sendEvent(this, &layoutRequest);
    adjustPosition(parentWidget());
}

// The text moves, as it is shown now, into a scroll area of the same place,
// which the box's layout holds in place of Qt's own label; that label stays,
// hidden, for Qt to measure and to give the box's text.
void MessageBoxWindow::moveTextIntoScrollArea() {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* shown = findChild<QLabel*>("qt_msgbox_label");
    const int index = grid && shown ? grid->indexOf(shown) : -1;
    if (index < 0) return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(index, &row, &column, &rows, &columns);

    auto* scrollArea = new QScrollArea(this);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int bar = scrollArea->verticalScrollBar()->sizeHint().width();

    auto* text = new QLabel(shown->text());
    text->setTextFormat(shown->textFormat());
    text->setTextInteractionFlags(shown->textInteractionFlags());
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    scrollArea->setWidget(text);  // in the box's font from here on
    text->setFixedWidth(shown->width() - bar);
    text->setFixedHeight(text->heightForWidth(text->width()));
    scrollArea->setFixedSize(shown->size());

    grid->removeWidget(shown);
    shown->hide();
    grid->addWidget(scrollArea, row, column, rows, columns);
    scrollArea->show();
    textScrollArea_ = scrollArea;
}

}  // namespace ui
