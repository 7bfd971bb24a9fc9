#include "store/RegistryArgument.h"

namespace {

struct Writer {
    char16_t* out;
    std::uint32_t capacity;
    std::uint32_t length = 0;
    bool overflow = false;

    void Put(char16_t unit) {
        if (length + 1 >= capacity) {
            overflow = true;
            return;
        }
        out[length++] = unit;
    }
};

void PutNumber(Writer& writer, std::int64_t value, int minimumDigits) {
    char16_t digits[24];
    int count = 0;
    bool negative = value < 0;
    std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        writer.Put(u'-');
    }
    for (int pad = count; pad < minimumDigits; ++pad) {
        writer.Put(u'0');
    }
    while (count > 0) {
        writer.Put(digits[--count]);
    }
}

}  // namespace

int FormatName(const char16_t* format, const RegistryArgument (&arguments)[4], char16_t* out,
               std::uint32_t capacity) {
    if (capacity == 0) {
        return -1;
    }
    Writer writer{out, capacity};
    int next = 0;
    for (const char16_t* at = format; at != nullptr && *at != 0; ++at) {
        if (*at != u'%') {
            writer.Put(*at);
            continue;
        }
        ++at;
        if (*at == u'%') {
            writer.Put(u'%');
            continue;
        }
        // A precision beyond any name's length only pads into the overflow,
        // so it stops growing there instead of overflowing the int.
        int precision = -1;
        if (*at == u'.') {
            ++at;
            precision = 0;
            while (*at >= u'0' && *at <= u'9') {
                if (precision <= 100000) {
                    precision = precision * 10 + (*at - u'0');
                }
                ++at;
            }
        }
        const RegistryArgument& argument = next < 4 ? arguments[next] : RegistryArgument{};
        ++next;
        if (*at == u'i' || *at == u'd') {
            PutNumber(writer, static_cast<std::int32_t>(argument.number), precision);
        } else if (*at == u'u') {
            PutNumber(writer, static_cast<std::uint32_t>(argument.number), precision);
        } else if (*at == u's') {
            // As in printf, a precision limits how many units of the text are used.
            int used = 0;
            for (const char16_t* text = argument.text;
                 text != nullptr && *text != 0 && (precision < 0 || used < precision);
                 ++text, ++used) {
                writer.Put(*text);
            }
        } else {
            // An unknown conversion is copied, never interpreted.
            writer.Put(u'%');
            if (*at == 0) {
                break;
            }
            writer.Put(*at);
        }
    }
    out[writer.length] = 0;
    return writer.overflow ? -1 : static_cast<int>(writer.length);
}
