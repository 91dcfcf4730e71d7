// Rows of the records store, key panel texts and a staff name through both
// image builders. The device image is one object to AddressSanitizer, so the
// layout the builders must keep is checked here: counts within their tables,
// every text field terminated inside the bytes of its record that the link
// sends and ending on a whole character, every record's glyphs inside the
// filled part of their area, really there and overlapping no other record's,
// fills in whole 512-byte steps within their area, and block counts that
// match the fills.
//
// Input: lines. The first holds options: 'G' builds from the grids rather than
// from the gathered rows, 'K' ticks the custom keys. Then one item a line, a
// number up to the first tab and a text after it:
//   C<caller ID>\t<label>   a caller
//   P<keypad ID>\t<name>    a keypad ('p': one the operator deselected)
//   K<value>\t<name>        the next of the five custom keys
//   S<name>                 the staff name
//   B                       builds what came before, then starts again on the same image

#include "bandcfg/device_image.h"
#include "bandcfg/download_image.h"
#include "bandcfg/glyphs.h"
#include "fuzz/fuzz_checks.h"
#include "platform/text/gbk.h"
#include "platform/ui/conversion.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr size_t kKeySlots = CustomKeySlots;
constexpr uint16_t kRoundStep = 512;
constexpr uint16_t kBlockBytes = 256;

struct Options {
    bool fromGrids = false;
    bool customKeys = false;
};

struct Build {
    std::vector<GridRow> callers;
    std::vector<GridRow> keypads;
    std::vector<uint8_t> keypadSelected;
    std::array<std::string, kKeySlots> keyNames{};
    std::array<std::string, kKeySlots> keyValues{};
    size_t keys = 0;
    std::string staffName;
};

GridRow rowOf(std::string_view line) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return {std::string(line), {}};
    return {std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))};
}

// Adds the item of one line; false when the line asks for the build.
bool addItem(Build& build, std::string_view line) {
    if (line.empty()) return true;
    const char kind = line[0];
    const GridRow row = rowOf(line.substr(1));
    switch (kind) {
    case 'C': build.callers.push_back(row); break;
    case 'P':
    case 'p':
        build.keypads.push_back(row);
        build.keypadSelected.push_back(kind == 'P' ? 1 : 0);
        break;
    case 'K':
        if (build.keys < kKeySlots) {
            build.keyValues[build.keys] = row.number;
            build.keyNames[build.keys] = row.text;
            ++build.keys;
        }
        break;
    case 'S': build.staffName = std::string(line.substr(1)); break;
    case 'B': return false;
    default: break;
    }
    return true;
}

// The rows as the write dialog gathers them from the store.
void gatherRows(const Build& build) {
    download_class& rows = DeviceImage.Download;
    rows.CallerCount = static_cast<int32_t>(std::min(build.callers.size(), rows.CallerIds.size()));
    for (int32_t i = 0; i < rows.CallerCount; ++i) {
        rows.CallerIds[i] = build.callers[i].number;
        rows.CallerAreas[i] = build.callers[i].text;
    }
    rows.KeypadCount = static_cast<int32_t>(std::min(build.keypads.size(), rows.KeypadIds.size()));
    for (int32_t i = 0; i < rows.KeypadCount; ++i) {
        rows.KeypadIds[i] = build.keypads[i].number;
        rows.KeypadNames[i] = build.keypads[i].text;
        DeviceImage.KeypadSelected[i] = build.keypadSelected[i];
    }
}

// ------------------------------------------------------------ the checks

uint16_t bigEndian16(const Record32& record, size_t at) {
    return static_cast<uint16_t>(record[at] << 8 | record[at + 1]);
}

// The text of a record field from `at`, whose terminator must lie before `end`
// and which must not end in half a character.
std::string fieldText(const Record32& record, size_t at, size_t end) {
    const void* nul = std::memchr(record.data() + at, 0, end - at);
    FUZZ_CHECK(nul != nullptr);
    const std::string text(reinterpret_cast<const char*>(record.data() + at));
    FUZZ_CHECK(text::cutGbk(text, text.size()) == text);
    return text;
}

void checkFill(size_t areaSize, uint16_t fill) {
    FUZZ_CHECK(fill % kRoundStep == 0);
    FUZZ_CHECK(fill <= areaSize);
}

// A glyph area as the link sends it, and the byte ranges the records claim in it.
class AreaCheck {
public:
    template <size_t N>
    AreaCheck(const std::array<uint8_t, N>& area, uint16_t fill) : bytes_(area.data()), fill_(fill) {
        checkFill(N, fill);
    }

    // The glyphs of the GBK `text` lie at `offset`, inside the fill.
    void holds(uint16_t offset, const std::string& text) {
        const uint32_t size = GlyphBytesOf(text.c_str());
        FUZZ_CHECK(offset + size <= fill_);
        if (size == 0) return;
        std::vector<uint8_t> glyphs(size);
        RenderGlyphs(text.c_str(), glyphs.data());
        FUZZ_CHECK(std::equal(glyphs.begin(), glyphs.end(), bytes_ + offset));
        claimed_.emplace_back(offset, offset + size);
    }

    void checkNoOverlap() {
        std::sort(claimed_.begin(), claimed_.end());
        for (size_t i = 1; i < claimed_.size(); ++i) FUZZ_CHECK(claimed_[i].first >= claimed_[i - 1].second);
    }

private:
    const uint8_t* bytes_;
    uint16_t fill_;
    std::vector<std::pair<uint32_t, uint32_t>> claimed_;
};

// Glyph labels and keypad names: ID, 0x80, the glyph offset, the name (at most
// 24 bytes); the link sends all 32 bytes.
void checkGlyphRecord(const Record32& record, AreaCheck& labels) {
    FUZZ_CHECK(record[4] == 0x80);
    const std::string name = fieldText(record, 7, record.size());
    FUZZ_CHECK(name.size() <= 24);
    labels.holds(bigEndian16(record, 5), name);
}

void checkImage(const Options& options, const Build& build) {
    const QZ274_info_class& d = DeviceImage;
    FUZZ_CHECK(d.GlyphPairingCount <= GlyphPairingSlots);
    FUZZ_CHECK(d.TextPairingCount <= TextPairingSlots);
    FUZZ_CHECK(d.KeypadRecordCount <= KeypadSlots);
    FUZZ_CHECK(d.CustomKeyCount <= kKeySlots);
    FUZZ_CHECK(d.GlyphPairingCount + d.TextPairingCount <= build.callers.size());
    FUZZ_CHECK(d.KeypadRecordCount <= build.keypads.size());

    AreaCheck labels(d.LabelGlyphArea, d.LabelGlyphBytes);
    FUZZ_CHECK(d.LabelGlyphBlocks == d.LabelGlyphBytes / kBlockBytes);
    for (uint16_t i = 0; i < d.GlyphPairingCount; ++i) {
        checkGlyphRecord(d.GlyphPairingRecords[i], labels);
        FUZZ_CHECK(d.LabelGlyphOffsets[i] == bigEndian16(d.GlyphPairingRecords[i], 5));
    }
    for (uint16_t i = 0; i < d.KeypadRecordCount; ++i) checkGlyphRecord(d.KeypadRecords[i], labels);
    labels.checkNoOverlap();

    // Text labels: ID, then the label; the link sends 14 bytes.
    for (uint16_t i = 0; i < d.TextPairingCount; ++i) FUZZ_CHECK(fieldText(d.TextPairingRecords[i], 4, 14).size() <= 9);

    AreaCheck keys(d.KeyGlyphArea, d.KeyGlyphBytes);
    if (!options.customKeys) {
        FUZZ_CHECK(d.CustomKeyCount == 0);
        FUZZ_CHECK(d.KeyGlyphBlocks == 0);
    } else {
        FUZZ_CHECK(d.KeyGlyphBlocks == d.KeyGlyphBytes / kBlockBytes);
    }
    // Custom keys: the glyph offset, then the name; the link sends 12 bytes.
    for (uint16_t i = 0; i < d.CustomKeyCount; ++i) {
        const Record32& record = d.CustomKeyRecords[i];
        const std::string name = fieldText(record, 2, 12);
        FUZZ_CHECK(d.KeyGlyphOffsets[i] == bigEndian16(record, 0));
        FUZZ_CHECK(std::memchr(d.KeyNameTexts[i].data(), 0, d.KeyNameTexts[i].size()) != nullptr);
        FUZZ_CHECK(name == d.KeyNameTexts[i].data());
        keys.holds(bigEndian16(record, 0), name);
    }
    keys.checkNoOverlap();

    AreaCheck staff(d.StaffGlyphArea, d.StaffGlyphBytes);
    FUZZ_CHECK(d.StaffGlyphBlocks == d.StaffGlyphBytes / kBlockBytes);
    if (!options.fromGrids && d.StaffGlyphBytes > 0) {
        const std::string name = text::toGbk(build.staffName);
        staff.holds(0, std::string(name.c_str()));
    }
}

// ------------------------------------------------------------ the builds

// What the build left out is what it says it left out: every caller and
// keypad is in a record or counted as not fitting.
void checkReport(const ImageOverflow& report) {
    const QZ274_info_class& d = DeviceImage;
    const LeftOut& callers = report.callerAreaNames;
    const LeftOut& keypads = report.keypadNames;
    FUZZ_CHECK(callers.count >= 0 && callers.count <= callers.of);
    FUZZ_CHECK(keypads.count >= 0 && keypads.count <= keypads.of);
    FUZZ_CHECK(d.GlyphPairingCount + d.TextPairingCount + callers.count == callers.of);
    FUZZ_CHECK(d.KeypadRecordCount + keypads.count == keypads.of);
}

// True when the build ran to its end; a number that is not one ends it, as
// it ends the handler that called it.
bool runBuild(const Options& options, const Build& build) {
    try {
        if (options.fromGrids) {
            checkReport(
                BuildImageFromGrids(build.callers, build.keypads, build.keyNames, build.keyValues, options.customKeys));
        } else {
            gatherRows(build);
            checkReport(BuildDownloadImage(build.keyNames, build.keyValues, options.customKeys, build.staffName));
        }
    } catch (const ui::ConversionError&) {
        return false;
    }
    return true;
}

Options optionsOf(std::string_view line) {
    return {line.find('G') != std::string_view::npos, line.find('K') != std::string_view::npos};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DeviceImage = QZ274_info_class{};
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t at = input.find('\n');
    const Options options = optionsOf(input.substr(0, at));
    Build build;
    while (at < input.size()) {
        const size_t end = std::min(input.find('\n', at + 1), input.size());
        const std::string_view line = input.substr(at + 1, end - at - 1);
        at = end;
        if (addItem(build, line)) continue;
        if (runBuild(options, build)) checkImage(options, build);
        build = Build{};
    }
    if (runBuild(options, build)) checkImage(options, build);
    return 0;
}
