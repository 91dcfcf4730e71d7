#pragma once
// The input rules of the name and ID boxes, attached to an edit once: they act
// on typed keys, and on every change of the text, also when the program sets
// it (so a stored value that breaks a rule is corrected as a dialog opens).

#include <functional>

namespace ui {
class Edit;
}

// Length rule: a text longer than `limitBytes` (9 or 10) in its GBK form is
// emptied first, then `tellLimit` shows the box's own message.
void AttachLengthRule(ui::Edit& edit, int limitBytes, std::function<void()> tellLimit);

// ID rule of pager and keypad IDs: only digits and Backspace can be typed; a
// text of more than three characters is reset to "001" with "限制3个数字" /
// "1-999 only" (caption "输入限制" in both languages).
void AttachIdRule(ui::Edit& edit);

// Name key filter: typed lower-case letters become upper case, punctuation
// is dropped, and Enter too when `dropEnter`.
void AttachNameKeyFilter(ui::Edit& edit, bool dropEnter);
