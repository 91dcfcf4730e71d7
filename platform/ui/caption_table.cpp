/*
 * Keeps each window text as a row of a setter closure and its two texts. Every typed add overload
 * wraps one control setter in a closure and forwards to the Setter overload: caption, plain text,
 * column title, sheet caption or hint. apply runs every row's setter with the text for the chosen
 * language. applyCreateTexts runs only the rows not marked paint-only. The closures hold raw
 * pointers, so each control must outlive every later apply call.
 */
#include "platform/ui/caption_table.h"

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace ui {

// The row takes paintOnly_ as it stands at this call. Rows added before addPaintOnlyRowsFromHere
// therefore stay create-time rows.
void CaptionTable::add(Setter set, std::string chinese, std::string english) {
    rows_.push_back({std::move(set), std::move(chinese), std::move(english), paintOnly_});
}

void CaptionTable::add(Form* form, std::string chinese, std::string english) {
    add([form](const std::string& t) { form->setCaption(t); }, std::move(chinese), std::move(english));
}

void CaptionTable::add(Button* button, std::string chinese, std::string english) {
    add([button](const std::string& t) { button->setCaption(t); }, std::move(chinese), std::move(english));
}

void CaptionTable::add(Label* label, std::string chinese, std::string english) {
    add([label](const std::string& t) { label->setCaption(t); }, std::move(chinese), std::move(english));
}

void CaptionTable::add(CheckBox* box, std::string chinese, std::string english) {
    add([box](const std::string& t) { box->setCaption(t); }, std::move(chinese), std::move(english));
}

void CaptionTable::add(RadioButton* button, std::string chinese, std::string english) {
    add([button](const std::string& t) { button->setCaption(t); }, std::move(chinese), std::move(english));
}

void CaptionTable::add(Memo* memo, std::string chinese, std::string english) {
    add([memo](const std::string& t) { memo->setText(t); }, std::move(chinese), std::move(english));
}

// The column index is captured by value, so each apply retitles that same header column.
void CaptionTable::addColumn(ListView* list, int column, std::string chinese, std::string english) {
    add([list, column](const std::string& t) { list->setColumnTitle(column, t); }, std::move(chinese),
        std::move(english));
}

void CaptionTable::addSheet(PageControl* pages, int index, std::string chinese, std::string english) {
    add([pages, index](const std::string& t) { pages->setSheetCaption(index, t); }, std::move(chinese),
        std::move(english));
}

void CaptionTable::addHint(Edit* edit, std::string chinese, std::string english) {
    add([edit](const std::string& t) { edit->setHint(t); }, std::move(chinese), std::move(english));
}

// Any language other than English selects the Chinese text.
void CaptionTable::apply(Language language) const {
    for (const Row& row : rows_) row.set(language == Language::English ? row.english : row.chinese);
}

// Applies the same language choice as apply, but skips every row whose paintOnly flag was set when
// it was added.
void CaptionTable::applyCreateTexts(Language language) const {
    for (const Row& row : rows_)
        if (!row.paintOnly) row.set(language == Language::English ? row.english : row.chinese);
}

}  // namespace ui
