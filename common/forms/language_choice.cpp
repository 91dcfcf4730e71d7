#include "common/forms/language_choice.h"

#include <QWidget>

#include "common/language.h"
#include "common/records_store.h"

void ChooseLanguage(QWidget& window, store::Connection& connection, store::Query& query, uint8_t flag) {
    LanguageFlag = flag;
    // The texts turn at once, before the store is written: a failing
    // statement leaves the new language on screen.
    window.repaint();
    StoreLanguage(connection, query, flag == 1 ? "English" : "中文");
}
