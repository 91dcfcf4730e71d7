#include "common/forms/input_rules.h"

#include "common/messages.h"
#include "common/text_rules.h"
#include "platform/ui/controls.h"

void AttachLengthRule(ui::Edit& edit, int limitBytes, std::function<void()> tellLimit) {
    edit.onChange = [&edit, limitBytes, tellLimit = std::move(tellLimit)] {
        if (!NameTooLong(edit.text(), limitBytes)) return;
        edit.setText("");
        tellLimit();
    };
}

void AttachIdRule(ui::Edit& edit) {
    edit.onKeyPress = [](char32_t& key) { key = IdKeyFilter(key); };
    edit.onChange = [&edit] {
        if (!IdTooLong(edit.text())) return;
        edit.setText(IdResetText);
        ShowMessage(MessageKind::IdLimit, "限制3个数字", "1-999 only");
    };
}

void AttachNameKeyFilter(ui::Edit& edit, bool dropEnter) {
    edit.onKeyPress = [dropEnter](char32_t& key) { key = NameKeyFilter(key, dropEnter); };
}
