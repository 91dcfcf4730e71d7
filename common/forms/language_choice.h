#pragma once
// The language radio buttons of both main windows: choosing a language, and
// showing the one the records store holds at start-up.

#include <cstdint>

class QWidget;
class StoreStatements;
namespace ui {
class RadioButton;
}

// A radio button chose the language: the flag (1 English, 0 Chinese), an
// immediate repaint in the new language, then the one row of Language_Table.
// A store that cannot take the choice turns the window and its buttons back
// to the language it holds, and the error is thrown.
void ChooseLanguage(QWidget& window, StoreStatements& statements, uint8_t flag, ui::RadioButton& englishButton,
                    ui::RadioButton& chineseButton);

// The stored language at start-up: checks its radio button. Checking the
// Chinese one runs its click handler, as a click would.
void ShowStoredLanguage(bool english, ui::RadioButton& englishButton, ui::RadioButton& chineseButton);

// The stored language of a store that cannot be written: checks its radio
// button without running its click handler, which would write it back.
void ShowStoredLanguageOnly(bool english, ui::RadioButton& englishButton, ui::RadioButton& chineseButton);
