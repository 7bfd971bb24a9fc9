#include "lang/MessageText.h"

#include "lang/LanguageCatalog.h"

std::u16string MessageText(const GameMessage& message) {
    std::u16string text;
    for (const GameMessage::Part& part : message.parts) {
        if (!text.empty()) {
            text += u' ';
        }
        if (!part.decimals) {
            text += FillPlaces(LookupText(part.key.c_str()), part.values);
            continue;
        }
        const std::u16string mark = LookupText(u"DECIMAL_MARK");
        std::vector<std::u16string> values = part.values;
        for (std::u16string& value : values) {
            for (std::size_t at = value.find(u'.'); at != std::u16string::npos;
                 at = value.find(u'.', at + mark.size())) {
                value.replace(at, 1, mark);
            }
        }
        text += FillPlaces(LookupText(part.key.c_str()), values);
    }
    return text;
}
