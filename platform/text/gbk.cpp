#include "gbk.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace text {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of input; a sequence that cannot be converted is skipped
    // (inputStep bytes) and replaced by `replacement`.
    std::string run(const std::string& input, size_t inputStep(const char*, size_t),
                    const std::string& replacement) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char buffer[256];
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        while (inLeft > 0) {
            char* o = buffer;
            size_t oLeft = sizeof buffer;
            size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
            out.append(buffer, o - buffer);
            if (r != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: an unconvertible or cut-off sequence
            size_t skip = inputStep(in, inLeft);
            in += skip;
            inLeft -= skip;
            out += replacement;
        }
        return out;
    }

private:
    iconv_t cd_;
};

size_t utf8Step(const char* p, size_t left) {
    auto b = static_cast<unsigned char>(p[0]);
    size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    return n > left ? left : n;
}

size_t gbkStep(const char* p, size_t left) {
    auto b = static_cast<unsigned char>(p[0]);
    return (b >= 0x81 && b <= 0xFE && left >= 2) ? 2 : 1;
}

}  // namespace

std::string toGbk(const std::string& utf8) {
    thread_local Converter c("CP936", "UTF-8");
    return c.run(utf8, utf8Step, "?");
}

std::string fromGbk(const std::string& gbk) {
    thread_local Converter c("UTF-8", "CP936");
    return c.run(gbk, gbkStep, "\xEF\xBF\xBD");
}

}  // namespace text
