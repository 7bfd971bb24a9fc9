#include "core/GameMessage.h"

std::u16string NumberText(long long value) {
    bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    std::u16string text;
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return negative ? u"-" + text : text;
}

std::u16string DecimalText(unsigned long long scaled, unsigned decimals) {
    unsigned long long scale = 1;
    for (unsigned d = 0; d < decimals; ++d) {
        scale *= 10;
    }
    std::u16string whole = NumberText(static_cast<long long>(scaled / scale));
    if (decimals == 0) {
        return whole;
    }
    std::u16string part = NumberText(static_cast<long long>(scaled % scale));
    part.insert(0, decimals - part.size(), u'0');
    return whole + u"." + part;
}

std::u16string FillPlaces(const std::u16string& text, const std::vector<std::u16string>& values) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
            std::size_t index = static_cast<std::size_t>(text[i + 1] - u'1');
            if (index < values.size()) {
                out += values[index];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
