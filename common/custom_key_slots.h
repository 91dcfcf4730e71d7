#pragma once
// How many custom key slots a wristband holds (A, B, ...). Both programs'
// records store keeps a Key_Table row for each, so the count lives here,
// where the store's code can see it; bandcfg/wristband_capacity.h, which
// names every other capacity, takes it from here.

inline constexpr int CustomKeySlots = 5;

// Five to seven slots build, fit their windows and pass every test. With
// fewer, the main window's handlers named after slots A to E (RadioButton5Click,
// Edit29Change, BitBtn29Click, the key panel's Edit19Change, ...) would reach
// past the slot arrays, and the tests that give key values for five slots no
// longer build. With more, the key value tab's rows, 48 pixels apart from 120,
// push the no-slot radio button below the bottom of the tab sheet (about 508
// pixels high): an eighth row puts it at 504 to 521. (Sixteen key numbers, one
// a slot at most, would be the next limit.)
static_assert(CustomKeySlots >= 5 && CustomKeySlots <= 7,
              "5 to 7 custom key slots: slots A to E have handlers of their own, and an eighth row pushes the "
              "no-slot radio button off the key value tab");
