#pragma once
// The characters that no field holds, whatever way they arrive.

#include <string>

namespace text {

// Control characters (Unicode category Cc: line breaks, tab, ESC, DEL, the C1
// controls), format characters (Cf: the zero width space and joiners, the
// direction marks, embeddings and overrides, the byte order mark, the soft
// hyphen, ...) and the line and paragraph separators (Zl, Zp). None shows as
// itself on one line, none has a GBK code (the wristband would show "?"),
// and a name holding one looks like a name without it; no key types one into
// a field.
bool isControlOrInvisible(char32_t c);

// The text without those characters; everything else, invalid UTF-8
// included, stays as it is.
std::string withoutControlOrInvisible(const std::string& utf8);

}  // namespace text
