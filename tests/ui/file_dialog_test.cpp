// The real file dialogs behind ui::RunFileDialog, answered by a timer: where
// they start, the filters they offer, names they take, and the timers that
// keep ticking under them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/form.h"

namespace {

namespace fs = std::filesystem;

// Answers the file dialog once it has been open `afterMs`, from a timer of
// its own (the answer may open a box of the dialog). A message box that
// appears meanwhile is counted and closed, and ends the dialog unanswered.
class FileDialogAnswer {
public:
    FileDialogAnswer(int afterMs, std::function<void(QFileDialog&)> answer)
        : afterMs_(afterMs), answer_(std::move(answer)) {
        ui::installQtFileDialogs();
        clock_.start();
        QObject::connect(&poller_, &QTimer::timeout, [this] { poll(); });
        poller_.start(5);
    }
    ~FileDialogAnswer() {
        poller_.stop();
        ui::setFileDialogPresenter(nullptr);
    }
    int boxesSeen = 0;

private:
    void poll() {
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                ++boxesSeen;
                box->reject();
            }
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
        }
        if (!dialog) return;
        if (boxesSeen > 0) {
            dialog->reject();
            return;
        }
        if (dialog != current_) {  // a dialog not seen before
            current_ = dialog;
            openedAtMs_ = clock_.elapsed();
            answered_ = false;
        }
        if (answered_ || clock_.elapsed() - openedAtMs_ < afterMs_) return;
        answered_ = true;
        QTimer::singleShot(0, dialog, [this, dialog] { answer_(*dialog); });
    }

    int afterMs_;
    std::function<void(QFileDialog&)> answer_;
    QTimer poller_;
    QElapsedTimer clock_;
    QPointer<QFileDialog> current_;  // null once that dialog is gone
    qint64 openedAtMs_ = 0;
    bool answered_ = false;
};

// Types the name as the user would and presses the dialog's OK. (The dialog
// takes a name from selectFile only while its name box has no focus.)
void chooseName(QFileDialog& dialog, const QString& name) {
    if (QWidget* focused = dialog.focusWidget()) focused->clearFocus();
    dialog.selectFile(name);
    static_cast<QDialog&>(dialog).accept();  // QFileDialog's own accept, which checks the name
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("file-dialog-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(FileDialogTest, TheOpenDialogStartsInItsFolderWithItsFiltersAndTakesANameThatDoesNotExist) {
    QStringList filters;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
    std::string startFolder;
    FileDialogAnswer answer(0, [&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        mode = dialog.acceptMode();
        startFolder = dialog.directory().absolutePath().toStdString();
        chooseName(dialog, "missing.cfg");
    });
    const std::optional<std::string> chosen =
        ui::RunFileDialog({ui::FileDialogKind::Open, folder.string(), "CFG|*cfg|All|*.*"});
    EXPECT_EQ(startFolder, folder.string());
    EXPECT_EQ(mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(filters, (QStringList{"CFG (*cfg)", "All (*)"})) << "*.* takes names without a dot as well";
    EXPECT_EQ(chosen, (folder / "missing.cfg").string());
}

TEST_F(FileDialogTest, TheSaveDialogTakesAnExistingFileWithoutAskingAndAddsNoExtension) {
    std::ofstream(folder / "old.cfg") << "old";
    std::ofstream(folder / "plain") << "old";
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    std::string name = "old.cfg";
    FileDialogAnswer answer(0, [&](QFileDialog& dialog) {
        mode = dialog.acceptMode();
        chooseName(dialog, QString::fromStdString(name));
    });
    EXPECT_EQ(ui::RunFileDialog({ui::FileDialogKind::Save, folder.string(), "CFG|*.cfg"}),
              (folder / "old.cfg").string());
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    name = "plain";
    EXPECT_EQ(ui::RunFileDialog({ui::FileDialogKind::Save, folder.string(), "CFG|*.cfg"}), (folder / "plain").string());
    EXPECT_EQ(answer.boxesSeen, 0) << "no question before a file is replaced";
}

TEST_F(FileDialogTest, ACancelledDialogGivesNoName) {
    FileDialogAnswer answer(0, [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(ui::RunFileDialog({ui::FileDialogKind::Open, folder.string(), "CFG|*cfg|All|*.*"}), std::nullopt);
}

// As under a message box: a 30 ms precise timer whose own handler opens the
// dialog keeps ticking under it.
TEST_F(FileDialogTest, ATimerTicksUnderTheDialogItsOwnHandlerOpened) {
    FileDialogAnswer answer(1000, [](QFileDialog& dialog) { dialog.reject(); });
    ui::Form form;
    form.show();
    auto* timer = new ui::Timer(&form, 30, true, true);
    int ticks = 0;
    int ticksUnderDialog = 0;
    bool open = false;
    timer->onTimer = [&] {
        ++ticks;
        if (open) {
            ++ticksUnderDialog;
            return;
        }
        open = true;
        (void)ui::RunFileDialog({ui::FileDialogKind::Save, folder.string(), "CFG|*.cfg"});
        open = false;
        timer->setEnabled(false);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > 0 && !timer->enabled(); }, 5000));
    // 1 s at 30 ms is 33 ticks; a timer that Qt skips gets none.
    EXPECT_GE(ticksUnderDialog, 25);
    EXPECT_LE(ticksUnderDialog, 40);
}

}  // namespace
