#pragma once
#include <cstdint>
#include <string>

// 1 English, 0 Chinese; 1 at process start. Chooses every caption and message.
extern uint8_t LanguageFlag;

// The text of the current language.
inline const std::string& ByLanguage(const std::string& chinese, const std::string& english) {
    return LanguageFlag == 1 ? english : chinese;
}
