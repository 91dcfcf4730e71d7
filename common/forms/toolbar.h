#pragma once
// The white toolbar both main windows carry along their top edge: its flat
// buttons, the link's off-line and on-line pictures, the language choice and
// the fixed picture at its right.

namespace ui {
class Button;
class GroupBox;
class Image;
class RadioButton;
}  // namespace ui
class QWidget;

// The toolbar group itself: white, from the window's left edge, 52 high, 4 above the top.
ui::GroupBox* AddToolbar(QWidget* window, int width);

// A flat, bold 15-pixel button of the toolbar, 40 high at the toolbar's top + 8.
ui::Button* AddToolbarButton(ui::GroupBox* toolbar, int left, int width);

// The off-line picture (shown) and the on-line picture (hidden) in one place.
void AddLinkPictures(ui::GroupBox* toolbar, ui::Image*& offline, ui::Image*& online);

// "English" (checked) above "简体中文", the same captions in both languages.
void AddLanguageChoice(ui::GroupBox* toolbar, int left, ui::RadioButton*& english, ui::RadioButton*& chinese);

// The fixed 168 x 42 picture.
ui::Image* AddToolbarPicture(ui::GroupBox* toolbar, int left);
