/*
 * Fills DeviceImage with the wristband's download image: 32-byte records, rendered glyph areas and
 * the counts and block numbers the link sends. BuildDownloadImage works from the gathered rows,
 * and BuildImageFromGrids from grid rows. Both feed ImageBuilder, which writes records and renders
 * glyphs through GlyphArea wrappers that hold references to the image's fill fields, then call
 * finish for the counts and rounding. Whatever does not fit is counted in an ImageOverflow.
 * DescribeOverflow turns that into Chinese and English lines, and RefuseOverflow shows them in a
 * refusal box.
 */
#include "bandcfg/download_image.h"

#include "bandcfg/device_image.h"
#include "bandcfg/glyphs.h"
#include "bandcfg/wristband_records.h"
#include "common/messages.h"
#include "platform/text/gbk.h"
#include "platform/ui/conversion.h"

#include <algorithm>
#include <cstring>

namespace {

// A drawn label fills its record with its terminator; a text label and a
// key's name end, with their terminators, where the link stops sending the
// record.
constexpr size_t kGlyphLabelMax = WholeRecordSent - RecordDrawnTextAt - 1;
// The minus one leaves room for the terminator that putText writes after the text.
constexpr size_t kSentLabelMax = TextRecordSent - RecordTextLabelAt - 1;
constexpr size_t kSentKeyNameMax = KeyRecordSent - KeyRecordNameAt - 1;

// Fills are rounded up to multiples of this, so a fill of 700 becomes 1024.
constexpr uint16_t kRoundStep = 512;

// The GBK form of a UTF-8 text, up to its first NUL as a C string would end.
std::string gbkText(const std::string& utf8) {
    std::string gbk = text::toGbk(utf8);
    // Cutting at strlen drops everything from the first NUL byte of the converted text onwards.
    gbk.resize(std::strlen(gbk.c_str()));
    return gbk;
}

// Writes big-endian, as the wristband takes numbers: 0x12345678 becomes 12 34 56 78.
void putU32(Record32& record, size_t at, uint32_t value) {
    record[at] = static_cast<uint8_t>(value >> 24);
    record[at + 1] = static_cast<uint8_t>(value >> 16);
    record[at + 2] = static_cast<uint8_t>(value >> 8);
    record[at + 3] = static_cast<uint8_t>(value);
}

void putU16(Record32& record, size_t at, uint16_t value) {
    record[at] = static_cast<uint8_t>(value >> 8);
    record[at + 1] = static_cast<uint8_t>(value);
}

// The text and its terminator; the bytes behind it keep what they held.
void putText(Record32& record, size_t at, const std::string& gbk) {
    // The caller must keep at plus the text's length inside the record; every caller has already
    // cut its text to one of the maxima above.
    std::copy(gbk.begin(), gbk.end(), record.begin() + at);
    record[at + gbk.size()] = 0;
}

// A glyph area and its fill. The link sends the area in 256-byte blocks up to
// the fill rounded to 512 bytes, so the fill may only grow as far as the
// largest multiple of 512 inside the area.
class GlyphArea {
public:
    template <size_t N>
    GlyphArea(std::array<uint8_t, N>& bytes, uint16_t& fill)
        : bytes_(bytes.data()), usable_(N / kRoundStep * kRoundStep), fill_(fill) {}

    uint16_t fill() const { return fill_; }

    // A text fits while the current fill plus the bytes of its glyphs stays within the usable
    // part.
    bool fits(const std::string& gbk) const { return fill_ + GlyphBytesOf(gbk.c_str()) <= usable_; }

    // The text's glyphs at the fill; the fill grows by their size.
    void render(const std::string& gbk) {
        uint32_t written = RenderGlyphs(gbk.c_str(), bytes_ + fill_);
        // When RenderGlyphs returns kNoGlyphs, the fill stays where it was.
        if (written != kNoGlyphs) fill_ = static_cast<uint16_t>(fill_ + written);
    }

    // Because fill_ is a reference, rounding also changes the byte count stored in the image.
    uint16_t roundToBlocks() { return RoundToGlyphBlocks(fill_); }

private:
    uint8_t* bytes_;
    size_t usable_;
    // This references the image's byte-count field, so render and roundToBlocks update DeviceImage
    // directly.
    uint16_t& fill_;
};

// The steps both builders share, writing into one device image.
class ImageBuilder {
public:
    explicit ImageBuilder(QZ274_info_class& image)
        : image_(image),
          labels_(image.LabelGlyphArea, image.LabelGlyphBytes),
          keys_(image.KeyGlyphArea, image.KeyGlyphBytes),
          staff_(image.StaffGlyphArea, image.StaffGlyphBytes) {
        // Only the label fill is reset here. The key fill is reset by startKeys and the staff fill
        // by renderStaffName, so keys must be added after startKeys.
        image_.LabelGlyphBytes = 0;
    }

    void addCaller(uint32_t id, const std::string& labelUtf8) {
        const std::string label = gbkText(labelUtf8);
        // of counts every caller offered, and count counts those that got no record.
        ++overflow_.callerAreaNames.of;
        // A label holding any double-byte character is drawn as glyphs in a glyph pairing.
        // Otherwise its GBK bytes go as text in a text pairing, each with its own cut length.
        const bool added = HasDoubleByteChar(label.c_str())
                               ? addGlyphPairing(id, text::cutGbk(label, kGlyphLabelMax), labelUtf8)
                               : addTextPairing(id, text::cutGbk(label, kSentLabelMax));
        if (!added) ++overflow_.callerAreaNames.count;
    }

    void addKeypad(uint32_t id, const std::string& nameUtf8) {
        const std::string name = text::cutGbk(gbkText(nameUtf8), kGlyphLabelMax);
        ++overflow_.keypadNames.of;
        // Keypad names share the label area with the drawn caller labels added before them, so
        // those labels can crowd them out.
        if (keypads_ >= KeypadSlots || !labels_.fits(name)) {
            ++overflow_.keypadNames.count;
            return;
        }
        Record32& record = image_.KeypadRecords[keypads_];
        putU32(record, RecordNumberAt, id);
        record[RecordMarkAt] = DrawnTextMark;
        // The offset is taken before render advances the fill, so the record points at the start
        // of this name's glyphs.
        putU16(record, RecordGlyphOffsetAt, labels_.fill());
        putText(record, RecordDrawnTextAt, name);
        image_.KeypadTextRefs[keypads_] = nameUtf8;
        labels_.render(name);
        ++keypads_;
    }

    void startKeys() { image_.KeyGlyphBytes = 0; }

    void addKey(const std::string& nameUtf8, uint8_t value) {
        const std::string name = text::cutGbk(gbkText(nameUtf8), kSentKeyNameMax);
        ++overflow_.keyNames.of;
        if (customKeys_ >= CustomKeySlots || !keys_.fits(name)) {
            ++overflow_.keyNames.count;
            return;
        }
        auto& copy = image_.KeyNameTexts[customKeys_];
        // Zeroing first means the bytes after the name end it.
        copy.fill(0);
        std::copy(name.begin(), name.end(), copy.begin());
        image_.KeyValues[customKeys_] = value;
        image_.KeyGlyphOffsets[customKeys_] = keys_.fill();
        Record32& record = image_.CustomKeyRecords[customKeys_];
        putU16(record, KeyRecordGlyphOffsetAt, keys_.fill());
        putText(record, KeyRecordNameAt, name);
        keys_.render(name);
        ++customKeys_;
    }

    void renderStaffName(const std::string& nameUtf8) {
        // The staff counts are reset even when the name then does not fit, leaving an empty staff
        // area.
        image_.StaffGlyphBlocks = 0;
        image_.StaffGlyphIndex = 0;
        image_.StaffGlyphBytes = 0;
        const std::string name = gbkText(nameUtf8);
        if (staff_.fits(name))
            staff_.render(name);
        else
            overflow_.staffName = true;
    }

    // Counts, rounding and the custom key switch; the staff area is rounded
    // only by a build that rendered the staff name. Returns what was left out.
    ImageOverflow finish(bool customKeysChecked, bool staffRendered) {
        image_.GlyphPairingCount = glyphPairings_;
        image_.TextPairingCount = textPairings_;
        image_.KeypadRecordCount = keypads_;
        image_.CustomKeyCount = customKeys_;
        // The label blocks are counted after callers and keypads, covering both kinds of glyphs in
        // the area.
        image_.LabelGlyphBlocks = labels_.roundToBlocks();
        image_.KeyGlyphBlocks = keys_.roundToBlocks();
        if (staffRendered) image_.StaffGlyphBlocks = staff_.roundToBlocks();
        // Without custom keys, the keys are still built into the image, but nothing of them is
        // counted as sent or as missing.
        if (!customKeysChecked) {
            image_.CustomKeyCount = 0;
            image_.KeyGlyphBlocks = 0;
            overflow_.keyNames = {};  // not sent, so nothing of them is missing
        }
        return overflow_;
    }

private:
    bool addGlyphPairing(uint32_t id, const std::string& label, const std::string& labelUtf8) {
        // A refusal here makes addCaller count the caller as left out.
        if (glyphPairings_ >= GlyphPairingSlots || !labels_.fits(label)) return false;
        Record32& record = image_.GlyphPairingRecords[glyphPairings_];
        putU32(record, RecordNumberAt, id);
        record[RecordMarkAt] = DrawnTextMark;
        putU16(record, RecordGlyphOffsetAt, labels_.fill());
        putText(record, RecordDrawnTextAt, label);
        image_.LabelGlyphOffsets[glyphPairings_] = labels_.fill();
        image_.LabelTextRefs[glyphPairings_] = labelUtf8;
        labels_.render(label);
        ++glyphPairings_;
        return true;
    }

    bool addTextPairing(uint32_t id, const std::string& label) {
        // A text pairing needs only a free slot, with no glyph space.
        if (textPairings_ >= TextPairingSlots) return false;
        Record32& record = image_.TextPairingRecords[textPairings_];
        putU32(record, RecordNumberAt, id);
        putText(record, RecordTextLabelAt, label);
        ++textPairings_;
        return true;
    }

    QZ274_info_class& image_;
    GlyphArea labels_;
    GlyphArea keys_;
    GlyphArea staff_;
    uint16_t glyphPairings_ = 0;
    uint16_t textPairings_ = 0;
    uint16_t keypads_ = 0;
    uint16_t customKeys_ = 0;
    ImageOverflow overflow_;
};

// "12 of 50 keypad names do not fit on the wristband"
std::string englishLine(const LeftOut& leftOut, const char* kind) {
    // Gives "1 of 5 key names does" but "2 of 5 key names do".
    const char* verb = leftOut.count == 1 ? " does" : " do";
    return std::to_string(leftOut.count) + " of " + std::to_string(leftOut.of) + " " + kind + verb +
           " not fit on the wristband";
}

// "50个键盘名称中有12个无法写入手环"
std::string chineseLine(const LeftOut& leftOut, const char* kind) {
    return std::to_string(leftOut.of) + "个" + kind + "中有" + std::to_string(leftOut.count) + "个无法写入手环";
}

void addLine(std::string& text, const std::string& line) {
    // A newline goes only between lines, never before the first.
    if (!text.empty()) text += "\n";
    text += line;
}

}  // namespace

OverflowTexts DescribeOverflow(const ImageOverflow& overflow) {
    struct Kind {
        const LeftOut& leftOut;
        const char* chinese;
        const char* english;
    };
    // Lines come in this fixed order, and the staff name line, if any, comes last.
    const Kind kinds[] = {{overflow.callerAreaNames, "呼叫器区域名称", "caller area names"},
                          {overflow.keypadNames, "键盘名称", "keypad names"},
                          {overflow.keyNames, "按键名称", "key names"}};
    OverflowTexts texts;
    for (const Kind& kind : kinds) {
        // Kinds with nothing left out add no line, so an image without overflow gives two empty
        // texts.
        if (kind.leftOut.count == 0) continue;
        addLine(texts.chinese, chineseLine(kind.leftOut, kind.chinese));
        addLine(texts.english, englishLine(kind.leftOut, kind.english));
    }
    if (overflow.staffName) {
        addLine(texts.chinese, "员工姓名无法写入手环");
        addLine(texts.english, "The staff name does not fit on the wristband");
    }
    return texts;
}

bool RefuseOverflow(const ImageOverflow& overflow) {
    // The return is true only when a box was shown.
    if (!overflow.any()) return false;
    const OverflowTexts texts = DescribeOverflow(overflow);
    ShowMessage(MessageKind::Refusal, texts.chinese, texts.english);
    return true;
}

uint16_t RoundToGlyphBlocks(uint16_t& fill) {
    // With the 256-byte blocks the GlyphArea comment gives: 700 becomes 1024 and returns 4, 1024
    // stays and returns 4, and 0 stays and returns 0.
    if (fill % kRoundStep != 0) fill = static_cast<uint16_t>((fill / kRoundStep + 1) * kRoundStep);
    return fill / GlyphBlockBytes;
}

// The "$" prefix makes StrToInt read the text as hexadecimal, so "1A2B3C4D" gives 0x1A2B3C4D.
uint32_t ParseHexText(const std::string& text) { return static_cast<uint32_t>(ui::StrToInt("$" + text)); }

// Only the first character is read: "A5" gives 0xA.
uint8_t ParseHexDigit(const std::string& text) { return static_cast<uint8_t>(ParseHexText(text.substr(0, 1))); }

ImageOverflow BuildDownloadImage(const std::array<std::string, CustomKeySlots>& keyNames,
                                 const std::array<std::string, CustomKeySlots>& keyValues, bool customKeysChecked,
                                 const std::string& staffName) {
    QZ274_info_class& image = DeviceImage;
    const download_class& rows = image.Download;
    ImageBuilder builder(image);

    // Clamping keeps a count outside 0 and the array size from reading past the rows.
    const auto callers = std::clamp<int32_t>(rows.CallerCount, 0, rows.CallerIds.size());
    for (int32_t i = 0; i < callers; ++i) builder.addCaller(ParseHexText(rows.CallerIds[i]), rows.CallerAreas[i]);

    const auto keypads = std::clamp<int32_t>(rows.KeypadCount, 0, rows.KeypadIds.size());
    // Only keypads marked 1 in the write dialog's choice are added.
    for (int32_t i = 0; i < keypads; ++i)
        if (image.KeypadSelected[i] == 1)
            builder.addKeypad(static_cast<uint32_t>(ui::StrToInt(rows.KeypadIds[i])), rows.KeypadNames[i]);

    builder.startKeys();
    // A slot needs both a name and a value. Keys that are added are packed into consecutive image
    // slots, whatever slot they came from.
    for (size_t slot = 0; slot < CustomKeySlots; ++slot)
        if (!keyNames[slot].empty() && !keyValues[slot].empty())
            builder.addKey(keyNames[slot], ParseHexDigit(keyValues[slot]));

    builder.renderStaffName(staffName);
    // The build passes true because renderStaffName has just run.
    return builder.finish(customKeysChecked, true);
}

ImageOverflow BuildImageFromGrids(std::span<const GridRow> pairingRows, std::span<const GridRow> keypadRows,
                                  const std::array<std::string, CustomKeySlots>& keyNames,
                                  const std::array<std::string, CustomKeySlots>& keyValues, bool customKeysChecked) {
    ImageBuilder builder(DeviceImage);

    // At most TextPairingSlots rows are read, and the first row with empty text ends the list.
    for (const GridRow& row : pairingRows.first(std::min<size_t>(pairingRows.size(), TextPairingSlots))) {
        if (row.text.empty()) break;
        builder.addCaller(ParseHexText(row.number), row.text);
    }
    for (const GridRow& row : keypadRows.first(std::min<size_t>(keypadRows.size(), KeypadSlots))) {
        if (row.text.empty()) break;
        builder.addKeypad(static_cast<uint32_t>(ui::StrToInt(row.number)), row.text);
    }

    builder.startKeys();
    for (size_t slot = 0; slot < CustomKeySlots; ++slot)
        if (!keyNames[slot].empty() && !keyValues[slot].empty())
            builder.addKey(keyNames[slot], static_cast<uint8_t>(ui::StrToInt(keyValues[slot])));

    // No staff name is rendered here, so the staff area and its block count keep what they held.
    return builder.finish(customKeysChecked, false);
}
