#pragma once
// A main window on a fresh store in a temporary program folder, a recorder
// answering every message box, and ways to find the dialog a command opened.

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/globals.h"
#include "common/language.h"
#include "forms_test_support.h"

using namespace bandcfg;

using Rows = std::vector<std::vector<std::string>>;

// The dialog of class T on screen, or nullptr.
template <class T>
T* shownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<T*>(w); d && d->isVisible()) return d;
    return nullptr;
}

class RecordDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        bandcfg::ResetProgramState();
        form = std::make_unique<TForm1>();
        boxes.boxes.clear();
    }

    void TearDown() override {
        deleteDialogs();
        form.reset();
        testsupport::processEvents();
    }

    // Deletes every dialog, shown or hidden by its close box.
    static void deleteDialogs() {
        testsupport::processEvents();
        std::vector<ui::Dialog*> dialogs;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<ui::Dialog*>(w)) dialogs.push_back(d);
        for (ui::Dialog* d : dialogs) delete d;
    }

    // Runs SQL on the store file, then reloads the main window's lists.
    void prepare(const std::string& sql) {
        testsupport::execSql(folder.store(), sql);
        form->ReloadAllLists();
    }
    Rows rows(const std::string& sql) { return testsupport::queryRows(folder.store(), sql); }
    // Every table, for comparing the whole store.
    Rows wholeStore() {
        Rows all;
        for (const char* table : {"Language_Table", "STUFF_Table", "Area_Table", "Call_Table", "Key_Table", "KB_Table"})
            for (auto& row : rows(std::string("select '") + table + "', * from " + table)) all.push_back(row);
        return all;
    }

    template <class T>
    T* shown() {
        return shownDialog<T>();
    }
    // Dialogs of class T still alive, shown or hidden (after pending deletes).
    template <class T>
    int alive() {
        testsupport::processEvents();
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<T*>(w)) ++n;
        return n;
    }

    void expectBox(size_t index, const std::string& text, const std::string& caption, ui::Buttons buttons,
                   ui::Icon icon) {
        ASSERT_LT(index, boxes.boxes.size());
        const ui::MessageBoxCall& b = boxes.boxes[index];
        EXPECT_EQ(b.text, text);
        EXPECT_EQ(b.caption, caption);
        EXPECT_EQ(b.buttons, buttons);
        EXPECT_EQ(b.icon, icon);
    }

    testsupport::ProgramFolder folder;
    testsupport::MessageBoxRecorder boxes;
    std::unique_ptr<TForm1> form;
};

// Texts that would change a statement if they were pasted into its text.
inline const std::vector<std::string> HostileTexts = {"O'Brien", "say \"hi\"", "x'); DELETE FROM STUFF_Table; --"};
