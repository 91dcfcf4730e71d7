#pragma once
// The pairing configuration file: what the older pairing editor and the older
// key panel hold, saved as text and loaded back. One value a line, by
// position, in GBK, every line ended by CR LF; no header, quoting or escaping,
// and an empty cell or box gives an empty line. The 1013 lines (with five
// custom key slots; two more for each further one):
//   1 to 900      pairing grid rows 1 to 450, two lines a row: caller ID, label
//   901 to 1000   keypad grid rows 1 to 50: keypad number, name
//   1001          "check_1" while custom key values are in use, else "check_0"
//   1002 to 1011  the key slots of the key panel: name, value
//   1012          the keypad number input
//   1013          the band number input
// The file is the only copy of the editor's data outside the running program.

#include <array>
#include <string>
#include <vector>

#include "bandcfg/pairing_grids.h"
#include "bandcfg/wristband_capacity.h"

inline constexpr int PairingFileRows = TextPairingSlots;
inline constexpr int PairingFileKeypadRows = KeypadSlots;
// Two lines a pairing row, a keypad row and a key slot, the custom key
// switch and the two number inputs.
inline constexpr int PairingFileLineCount =
    2 * PairingFileRows + 2 * PairingFileKeypadRows + 1 + 2 * CustomKeySlots + 2;

// What one file holds, as UTF-8 texts.
struct PairingConfig {
    std::array<GridRow, PairingFileRows> pairingRows{};  // grid rows 1 to 450
    std::array<GridRow, PairingFileKeypadRows> keypadRows{};
    bool customKeys = false;
    std::array<std::string, CustomKeySlots> keyNames{};
    std::array<std::string, CustomKeySlots> keyValues{};
    std::string keypadNumber;
    std::string bandNumber;
};

// The file's bytes: the 1013 lines in GBK ("?" for what GBK cannot hold), each followed by CR LF.
std::string PairingFileText(const PairingConfig& config);

// The lines of a text: a line ends at CR, at LF or at CR LF (LF CR is two
// ends); a NUL ends the text, cutting its line there; a last line without an
// end counts, and the end after the last line adds no empty line. The lines
// keep their bytes.
std::vector<std::string> SplitTextLines(const std::string& bytes);

// The values of a file's GBK lines, taken by position; lines after the 1013th
// are ignored. Each value is what its box or cell would hold had it been
// typed: no control or invisible character and no half of a character
// anywhere, digits only for the keypad numbers and the band number, upper-case
// hexadecimal digits only for the caller IDs. (The length rules are the
// boxes' own.) Throws std::runtime_error "List index out of bounds (n)" when
// the file has only n < 1013 lines.
PairingConfig PairingConfigOfLines(const std::vector<std::string>& gbkLines);

// The name with ".cfg" appended unless the extension of its last part (from
// the last dot on) is ".cfg" exactly, in lower case.
std::string WithCfgExtension(const std::string& path);

// Where the file dialogs start: "user data" in the program's folder (not created here).
std::string PairingFileFolder();

// Creates the file, or replaces it when it exists, with the config. Throws
// std::runtime_error "Cannot create file <path>" when it cannot; a file that
// was there then stays as it was.
void WritePairingFile(const std::string& path, const PairingConfig& config);

// Reads the whole file and takes its values; nothing is returned from a file
// that is short. Throws std::runtime_error "Cannot open file <path>" when it
// cannot be read, and PairingConfigOfLines's error when it is short.
PairingConfig ReadPairingFile(const std::string& path);
