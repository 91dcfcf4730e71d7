/*
 * Creates the toolbar group and places its parts at fixed pixel positions. It hands them back as
 * returned pointers and out-parameters, which each window keeps as its own members.
 */
#include "common/forms/toolbar.h"

#include "common/forms/pictures.h"
#include "platform/ui/controls.h"

ui::GroupBox* AddToolbar(QWidget* window, int width) {
    auto* toolbar = new ui::GroupBox(window);
    // A top of -4 with a height of 52 leaves 48 pixels visible below the window's top edge.
    ui::place(toolbar, {0, -4, width, 52});
    ui::setBackground(toolbar, ui::White);
    return toolbar;
}

ui::Button* AddToolbarButton(ui::GroupBox* toolbar, int left, int width) {
    // A top of 8 in the 52-high group puts a 40-high button's bottom at 48, level with the visible
    // edge.
    return ui::newFlatButton(toolbar, "", {left, 8, width, 40}, {15, true});
}

void AddLinkPictures(ui::GroupBox* toolbar, ui::Image*& offline, ui::Image*& online) {
    offline = new ui::Image(toolbar);
    ui::place(offline, {15, 13, 33, 33});
    offline->setPicture(OfflinePicture());
    online = new ui::Image(toolbar);
    // Both pictures take the same 33 x 33 place, so only the one not hidden is seen.
    ui::place(online, {15, 13, 33, 33});
    online->setPicture(OnlinePicture());
    online->hide();
}

void AddLanguageChoice(ui::GroupBox* toolbar, int left, ui::RadioButton*& english, ui::RadioButton*& chinese) {
    english = ui::newRadioButton(toolbar, "English", {left, 10, 113, 17});
    english->setChecked(true);
    chinese = ui::newRadioButton(toolbar, "简体中文", {left, 30, 113, 17});
}

ui::Image* AddToolbarPicture(ui::GroupBox* toolbar, int left) {
    auto* picture = new ui::Image(toolbar);
    ui::place(picture, {left, 7, 168, 42});
    picture->setPicture(ToolbarPicture(168, 42));
    return picture;
}
