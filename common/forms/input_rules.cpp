#include "common/forms/input_rules.h"

#include "common/messages.h"
#include "common/text_rules.h"
#include "platform/ui/controls.h"

void ApplyLengthRule(ui::Edit& edit, int limitBytes, const std::function<void()>& tellLimit) {
    if (!NameTooLong(edit.text(), limitBytes)) return;
    edit.setText("");
    tellLimit();
}

// Keeping the digits changes the text, which runs the box's change handler,
// and so this rule, again on them.
void ApplyIdRule(ui::Edit& edit) {
    const std::string digits = IdDigits(edit.text());
    if (digits != edit.text()) {
        edit.setText(digits);
        return;
    }
    if (!IdTooLong(digits)) return;
    edit.setText(IdResetText);
    ShowMessage(MessageKind::IdLimit, "限制3个数字", "1-999 only");
}
