#include "common/forms/input_rules.h"

#include "common/messages.h"
#include "common/text_rules.h"
#include "platform/ui/controls.h"

void ApplyLengthRule(ui::Edit& edit, int limitBytes, const std::function<void()>& tellLimit) {
    if (!NameTooLong(edit.text(), limitBytes)) return;
    edit.setText("");
    tellLimit();
}

void ApplyIdRule(ui::Edit& edit) {
    if (!IdTooLong(edit.text())) return;
    edit.setText(IdResetText);
    ShowMessage(MessageKind::IdLimit, "限制3个数字", "1-999 only");
}
