#include "common/forms/toolbar.h"

#include "common/forms/pictures.h"
#include "platform/ui/controls.h"

ui::GroupBox* AddToolbar(QWidget* window, int width) {
    auto* toolbar = new ui::GroupBox(window);
    ui::place(toolbar, 0, -4, width, 52);
    ui::setBackground(toolbar, ui::White);
    return toolbar;
}

ui::Button* AddToolbarButton(ui::GroupBox* toolbar, const char* caption, int left, int width) {
    auto* b = new ui::Button(toolbar, caption, true);
    ui::place(b, left, 8, width, 40);
    ui::setFontPx(b, 15, true);
    return b;
}

void AddLinkPictures(ui::GroupBox* toolbar, ui::Image*& offline, ui::Image*& online) {
    offline = new ui::Image(toolbar);
    ui::place(offline, 15, 13, 33, 33);
    offline->setPicture(OfflinePicture());
    online = new ui::Image(toolbar);
    ui::place(online, 15, 13, 33, 33);
    online->setPicture(OnlinePicture());
    online->hide();
}

void AddLanguageChoice(ui::GroupBox* toolbar, int left, ui::RadioButton*& english, ui::RadioButton*& chinese) {
    english = new ui::RadioButton(toolbar, "English");
    ui::place(english, left, 10, 113, 17);
    english->setChecked(true);
    chinese = new ui::RadioButton(toolbar, "简体中文");
    ui::place(chinese, left, 30, 113, 17);
}
