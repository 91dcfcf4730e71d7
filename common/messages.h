#pragma once
// Message boxes by kind: the text follows LanguageFlag; the caption, buttons and
// icon belong to the kind of message. One table, used by both programs.

#include <string>

#include "platform/ui/message_box.h"

enum class MessageKind {
    Confirmation,     // before deleting records or closing: OK/Cancel, information icon, no caption
    Refusal,          // list full, required field empty, key present: OK, information icon, no caption
    NameLengthLimit,  // length rule of a name box: OK, no icon, "输入限制" / no caption
    IdLimit,          // three-digit ID rule: OK, no icon, "输入限制" in both languages
    WriteSuccess,     // wristband written: OK, no icon, "系统提示" / no caption
    LinkFailure,      // data link abort: OK, no icon, "通讯错误" / "Communication error"
    PortFailure,      // port missing or busy: OK, no icon, "系统错误" / "Error"
    InputLimit,       // length rule of the older editors' boxes: OK, no icon, "输入限制" / "Input limit"
    StoreFailure,     // records store file unusable: OK, no icon, "系统错误" / "Error"
};

// Shows the box of the kind with the text of the current language; true when OK was chosen.
bool ShowMessage(MessageKind kind, const std::string& chinese, const std::string& english);

// A box whose text and caption are the same in both languages: no icon, its
// OK button in the current language.
void ShowSameTextMessage(const std::string& text, const std::string& caption);

// The class library's plain message box: the application title as caption, one
// OK button, the same text in every language.
void ShowPlainMessage(const std::string& text);

// A modal message dialog of the custom type, without icon, with its title
// replaced by `caption`; returns the button pressed.
ui::Result ShowCustomDialog(const std::string& text, const std::string& caption, ui::Buttons buttons);

// The close confirmation of both main windows: true when the window may close.
bool ConfirmClose();
