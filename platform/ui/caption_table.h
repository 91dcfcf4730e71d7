#pragma once
// The texts of one window in both languages: rows of (target, Chinese text,
// English text), each text written once. A window applies its table in the
// language of the moment; every target sets its text only when it changes,
// so applying the table on every paint repaints nothing.

#include <functional>
#include <string>
#include <vector>

namespace ui {

class Button;
class CheckBox;
class Form;
class Label;
class ListView;
class PageControl;
class RadioButton;
class Edit;
class Memo;

enum class Language { Chinese, English };

class CaptionTable {
public:
    using Setter = std::function<void(const std::string&)>;

    void add(Setter set, std::string chinese, std::string english);
    void add(Form* form, std::string chinese, std::string english);  // the window's title
    void add(Button* button, std::string chinese, std::string english);
    void add(Label* label, std::string chinese, std::string english);
    void add(CheckBox* box, std::string chinese, std::string english);
    void add(RadioButton* button, std::string chinese, std::string english);
    void add(Memo* memo, std::string chinese, std::string english);  // one line per "\n"
    void addColumn(ListView* list, int column, std::string chinese, std::string english);
    void addSheet(PageControl* pages, int index, std::string chinese, std::string english);
    void addHint(Edit* edit, std::string chinese, std::string english);

    // Rows added from here on take their texts at paint only, not when the
    // window is created (a main window sets some English texts at creation
    // and the rest at its first paint).
    void addPaintOnlyRowsFromHere() { paintOnly_ = true; }

    void apply(Language language) const;
    // The rows that are not paint-only.
    void applyCreateTexts(Language language) const;

private:
    struct Row {
        Setter set;
        std::string chinese;
        std::string english;
        bool paintOnly;
    };
    std::vector<Row> rows_;
    bool paintOnly_ = false;
};

}  // namespace ui
