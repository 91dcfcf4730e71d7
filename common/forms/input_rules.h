#pragma once
// The change rules of the name and ID boxes. They act on every change of the
// text, also when the program sets it, so a stored value that breaks a rule
// is corrected as a dialog opens. (The key filters are in common/text_rules.h.)

#include <functional>

namespace ui {
class Edit;
}

// Length rule: a text longer than `limitBytes` (9 or 10) in its GBK form is
// emptied first, then `tellLimit` shows the box's own message.
void ApplyLengthRule(ui::Edit& edit, int limitBytes, const std::function<void()>& tellLimit);

// ID rule of pager and keypad IDs: the text keeps only its decimal digits, as
// the key filter would have let them be typed (a stored "8 " becomes "8" as
// the edit dialog opens); a text of more than three characters is then reset
// to "001" with "限制3个数字" / "1-999 only" (caption "输入限制" in both languages).
void ApplyIdRule(ui::Edit& edit);
