/*
 * Holds the language flag that every caption reads, and restores its start value.
 */
#include "common/language.h"

uint8_t LanguageFlag = 1;

void ResetLanguageFlag() { LanguageFlag = 1; }
