/*
 * Switches the program's language flag and keeps the radio buttons and the store in step.
 * ChooseLanguage sets the flag and repaints before storing. On a store failure it restores the
 * previous flag and button through ShowStoredLanguageOnly, without firing click handlers, then
 * rethrows.
 */
#include "common/forms/language_choice.h"

#include <QSignalBlocker>
#include <QWidget>

#include <exception>

#include "common/language.h"
#include "common/records_store.h"
#include "platform/ui/controls.h"

void ChooseLanguage(QWidget& window, StoreStatements& statements, uint8_t flag, ui::RadioButton& englishButton,
                    ui::RadioButton& chineseButton) {
    // Taken before the flag changes, so a failed store can turn back to it.
    const bool wasEnglish = LanguageFlag == 1;
    LanguageFlag = flag;
    // The texts turn at once, before the store is written, which may wait
    // for another program.
    window.repaint();
    try {
        StoreLanguage(statements, flag == 1 ? "English" : "中文");
    } catch (const std::exception&) {
        ShowStoredLanguageOnly(wasEnglish, englishButton, chineseButton);
        window.repaint();
        throw;
    }
}

void ShowStoredLanguage(bool english, ui::RadioButton& englishButton, ui::RadioButton& chineseButton) {
    LanguageFlag = english ? 1 : 0;
    (english ? englishButton : chineseButton).setChecked(true);
}

void ShowStoredLanguageOnly(bool english, ui::RadioButton& englishButton, ui::RadioButton& chineseButton) {
    LanguageFlag = english ? 1 : 0;
    ui::RadioButton& button = english ? englishButton : chineseButton;
    const QSignalBlocker noClick(&button);
    button.setChecked(true);
}
