#pragma once
// The class library's integer conversion: a text that is not a number where a
// number is read raises ConversionError, which ends the running handler and is
// shown by the handler guard with the library's own message.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ui {

class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decimal text, optional sign, or "$"/"0x" followed by hexadecimal digits;
// leading and trailing blanks are not allowed. Throws ConversionError
// ("'abc' is not a valid integer value") when the text is not such a number
// or does not fit 32 bits.
int32_t StrToInt(const std::string& text);

}  // namespace ui
