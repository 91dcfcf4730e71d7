/*
 * Lets real QMessageBoxes open during tests and answers them from a 5 ms poll timer. Each poll
 * records newly visible top-level message boxes in seen_ and ends the loop of any box hidden
 * before it was answered. It then answers at most the newest visible box, once that box's time is
 * due or answerWhen holds. The recorded text, title, icon and buttons stay available after the
 * boxes close.
 */
#include "real_message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>

#include "platform/ui/application.h"
#include "platform/ui/message_box.h"

namespace testsupport {

namespace {
qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }
std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }
}  // namespace

RealMessageBoxes::RealMessageBoxes(int answerAfterMs) : answerAfterMs_(answerAfterMs) {
    ui::installQtMessageBoxes();
    poller_.setInterval(5);
    QObject::connect(&poller_, &QTimer::timeout, [this] { poll(); });
    poller_.start();
}

RealMessageBoxes::~RealMessageBoxes() {
    poller_.stop();
    ui::setMessageBoxPresenter(nullptr);
}

void RealMessageBoxes::poll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        bool known = false;
        // A box is recorded only once, matched by pointer; QPointer clears the entry of a box that
        // was deleted.
        for (const Seen& s : seen_) known = known || s.box == box;
        if (known) continue;
        Seen s{box, nowMs(), utf8(box->text()), utf8(box->windowTitle()), box->icon(), {}, false, false};
        for (QAbstractButton* b : box->buttons()) s.buttons.push_back(utf8(b->text()));
        seen_.push_back(s);
        // This is queued on a zero timer with the box as context, so the hook runs from the box's
        // own loop and is dropped if the box is destroyed first.
        if (whileOpen) QTimer::singleShot(0, box, [this, box] { whileOpen(box); });
    }
    // A box that went out of sight while its loop still runs (its window was
    // hidden under it) would leave the program waiting on nothing; end its
    // loop and count it.
    for (Seen& s : seen_) {
        // A nonzero result or the answered flag means the box already finished, so only a box
        // hidden while its loop still runs is ended here.
        if (!s.box || s.box->isVisible() || s.hiddenWhileOpen || s.box->result() != 0 || s.answered) continue;
        s.hiddenWhileOpen = true;
        ++hiddenWhileOpen_;
        s.box->show();
        s.box->done(0);
    }
    // Answer the newest open box once its time has come; the older ones wait
    // for the loops nested inside them to end.
    for (auto s = seen_.rbegin(); s != seen_.rend(); ++s) {
        if (!s->box || !s->box->isVisible()) continue;
        // The index counts from the oldest box: with three boxes seen, the newest has index 2.
        const int index = static_cast<int>(seen_.rend() - s) - 1;
        const bool due = nowMs() - s->openedAtMs >= (openFor ? openFor(index) : answerAfterMs_);
        // Returning here keeps the older boxes waiting for as long as the newest one is not due.
        if (!due && !(answerWhen && answerWhen())) return;
        QAbstractButton* cancel = s->box->button(QMessageBox::Cancel);
        QAbstractButton* ok = s->box->button(QMessageBox::Ok);
        // Falls back to OK when the box has no Cancel; a box with neither button is ended with
        // done(0).
        QAbstractButton* answer = answerCancel && cancel ? cancel : ok;
        ++answered_;
        s->answered = true;
        if (answer)
            answer->click();
        else
            s->box->done(0);
        return;
    }
}

int RealMessageBoxes::openNow() const {
    int n = 0;
    for (const Seen& s : seen_) n += s.box && s.box->isVisible() ? 1 : 0;
    return n;
}

std::vector<std::string> RealMessageBoxes::texts() const {
    std::vector<std::string> out;
    for (const Seen& s : seen_) out.push_back(s.text);
    return out;
}

std::vector<std::string> RealMessageBoxes::titles() const {
    std::vector<std::string> out;
    for (const Seen& s : seen_) out.push_back(s.title);
    return out;
}

std::vector<QMessageBox::Icon> RealMessageBoxes::icons() const {
    std::vector<QMessageBox::Icon> out;
    for (const Seen& s : seen_) out.push_back(s.icon);
    return out;
}

std::vector<std::vector<std::string>> RealMessageBoxes::buttonTexts() const {
    std::vector<std::vector<std::string>> out;
    for (const Seen& s : seen_) out.push_back(s.buttons);
    return out;
}

}  // namespace testsupport
