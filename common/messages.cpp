/*
 * Shows the program's message boxes in the current language. styleOf maps each kind to buttons, an
 * icon and a caption pair. ShowMessage picks text and caption by LanguageFlag, while the other
 * helpers take a text that is already set. Every box gets its OK and Cancel labels from
 * boxInLanguage.
 */
#include "common/messages.h"

#include "common/language.h"

#include "platform/ui/message_box.h"

namespace {

struct KindStyle {
    ui::Buttons buttons;
    ui::Icon icon;
    const char* chineseCaption;
    const char* englishCaption;
};

KindStyle styleOf(MessageKind kind) {
    using ui::Buttons;
    using ui::Icon;
    switch (kind) {
    case MessageKind::Confirmation: return {Buttons::OkCancel, Icon::Information, "", ""};
    case MessageKind::Refusal: return {Buttons::Ok, Icon::Information, "", ""};
    // NameLengthLimit and WriteSuccess have no English caption, while IdLimit uses the Chinese one
    // in both languages.
    case MessageKind::NameLengthLimit: return {Buttons::Ok, Icon::None, "输入限制", ""};
    case MessageKind::IdLimit: return {Buttons::Ok, Icon::None, "输入限制", "输入限制"};
    case MessageKind::WriteSuccess: return {Buttons::Ok, Icon::None, "系统提示", ""};
    case MessageKind::LinkFailure: return {Buttons::Ok, Icon::None, "通讯错误", "Communication error"};
    case MessageKind::PortFailure: return {Buttons::Ok, Icon::None, "系统错误", "Error"};
    case MessageKind::InputLimit: return {Buttons::Ok, Icon::None, "输入限制", "Input limit"};
    case MessageKind::StoreFailure: return {Buttons::Ok, Icon::None, "系统错误", "Error"};
    }
    // This is reached only by a value outside the listed kinds, and gives a plain OK box with no
    // caption.
    return {Buttons::Ok, Icon::None, "", ""};
}

// A box with the buttons in the program's language of the moment.
ui::MessageBoxCall boxInLanguage(const std::string& text, const std::string& caption) {
    ui::MessageBoxCall call;
    call.text = text;
    call.caption = caption;
    // These labels follow LanguageFlag at call time, also for ShowSameTextMessage, whose text and
    // caption stay the same in both languages.
    call.okText = ByLanguage("确定", "OK");
    call.cancelText = ByLanguage("取消", "Cancel");
    return call;
}

}  // namespace

bool ShowMessage(MessageKind kind, const std::string& chinese, const std::string& english) {
    KindStyle s = styleOf(kind);
    ui::MessageBoxCall call =
        boxInLanguage(ByLanguage(chinese, english), ByLanguage(s.chineseCaption, s.englishCaption));
    call.buttons = s.buttons;
    call.icon = s.icon;
    // True only when the box answered Ok; any other result gives false.
    return ui::MessageBox(call) == ui::Result::Ok;
}

void ShowSameTextMessage(const std::string& text, const std::string& caption) {
    // The buttons and icon keep MessageBoxCall's defaults.
    ui::MessageBox(boxInLanguage(text, caption));
}

void ShowPlainMessage(const std::string& text) { ui::MessageBox(boxInLanguage(text, ui::applicationTitle())); }

ui::Result ShowCustomDialog(const std::string& text, const std::string& caption, ui::Buttons buttons) {
    ui::MessageBoxCall call = boxInLanguage(text, caption);
    call.buttons = buttons;
    call.custom = true;
    return ui::MessageBox(call);
}

bool ConfirmClose() {
    // In Chinese the confirmation box asks; in English a custom OK/Cancel dialog with no caption
    // does. Either way, true means OK.
    if (LanguageFlag == 0) return ShowMessage(MessageKind::Confirmation, "点击确认关闭系统", "");
    return ShowCustomDialog("Press OK Exit ", "", ui::Buttons::OkCancel) == ui::Result::Ok;
}
