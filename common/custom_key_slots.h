#pragma once
// How many custom key slots a wristband holds (A, B, ...). Both programs'
// records store keeps a Key_Table row for each, so the count lives here,
// where the store's code can see it; bandcfg/wristband_capacity.h, which
// names every other capacity, takes it from here.

inline constexpr int CustomKeySlots = 5;

// A slot binds one key number, the low four bits of a caller's code: more
// slots than key numbers could never all hold a value.
static_assert(CustomKeySlots >= 1 && CustomKeySlots <= 16, "a custom key slot for each key number at most");
