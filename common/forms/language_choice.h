#pragma once
// Choosing a language from the radio buttons of a main window: the flag, an
// immediate repaint in the new language, then the one row of Language_Table.

#include <cstdint>

class QWidget;
namespace store {
class Connection;
class Query;
}  // namespace store

// flag 1 English ("English" stored), 0 Chinese ("中文" stored).
void ChooseLanguage(QWidget& window, store::Connection& connection, store::Query& query, uint8_t flag);
