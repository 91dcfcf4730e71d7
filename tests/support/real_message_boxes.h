#pragma once
// Real message boxes for tests of what happens while a box is open: the Qt
// box runs its own nested loop, and a timer of the test answers each box a
// while after it opened (OK, or Cancel where the box has it and the test
// says so). Unlike the recorder, which runs no loop, this lets timers tick
// and handlers run again under the box.

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class RealMessageBoxes {
public:
    explicit RealMessageBoxes(int answerAfterMs);
    ~RealMessageBoxes();
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

    // Runs once for each box, soon after it opened, from a timer of its own
    // (so it may open further boxes).
    std::function<void(QMessageBox*)> whileOpen;
    bool answerCancel = false;
    // How long box number n (from 0, in the order they opened) stays open;
    // when unset, every box stays the time given to the constructor.
    std::function<int(int)> openFor;
    // When set, a box is answered as soon as this holds (checked every few
    // milliseconds), or once its time is up, whichever comes first: a test
    // of what happens under a box waits for it on the program's own timers,
    // not on the clock, which a loaded machine runs ahead of them.
    std::function<bool()> answerWhen;

    int answered() const { return answered_; }
    // Boxes that went out of sight while still open (their loop was ended here).
    int hiddenWhileOpen() const { return hiddenWhileOpen_; }
    int openNow() const;
    std::vector<std::string> texts() const;
    std::vector<std::string> titles() const;
    std::vector<QMessageBox::Icon> icons() const;
    std::vector<std::vector<std::string>> buttonTexts() const;

private:
    struct Seen {
        QPointer<QMessageBox> box;
        qint64 openedAtMs;
        std::string text;
        std::string title;
        QMessageBox::Icon icon;
        std::vector<std::string> buttons;
        bool answered;
        bool hiddenWhileOpen;
    };
    void poll();

    int answerAfterMs_;
    QTimer poller_;
    std::vector<Seen> seen_;
    int answered_ = 0;
    int hiddenWhileOpen_ = 0;
};

}  // namespace testsupport
