#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/caption_table.h"

// 1 English, 0 Chinese; 1 at process start. Chooses every caption and message.
extern uint8_t LanguageFlag;
void ResetLanguageFlag();

// The text of the current language.
inline const std::string& ByLanguage(const std::string& chinese, const std::string& english) {
    return LanguageFlag == 1 ? english : chinese;
}

inline ui::Language CurrentLanguage() { return LanguageFlag == 1 ? ui::Language::English : ui::Language::Chinese; }
