#pragma once
// The texts that their controls cut off, in every window of both programs:
// each main window on every tab, and every dialog they open, in every mode,
// over a store that holds sample rows of the kind a user keeps and the widest
// names the input rules let through, in the language the language flag
// names; the main windows once more after a switch to the other language and
// a reload of their lists with wider names still. A text wider than the room
// its control leaves for it is cut off on screen, a list's cells and column
// titles included; a note whose lines need more height than it has loses its
// last lines.
//
// Only what the user can see is walked: a control that is shown at some time
// (the keypad choice's boxes, bandcall's call-sent note) is shown for the
// walk; the older editors that bandcfg's layout keeps hidden or beneath its
// tabs, and the controls it never shows, are left out (their texts are
// Chinese in both languages and nothing shows them).

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace windowtexts {

struct CutText {
    std::string window;
    std::string text;
    int width;  // the text's
    int room;   // what its control leaves for it

    bool operator==(const CutText&) const = default;
};

void PrintTo(const CutText& cut, std::ostream* out);

// Walks every window over the store of the current program folder (made
// when missing) and lists the texts cut off. Message boxes are answered by
// whatever the test installed.
std::vector<CutText> CutTextsOfEveryWindow(const std::filesystem::path& store);

}  // namespace windowtexts
