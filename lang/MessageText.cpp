#include "lang/MessageText.h"

#include "lang/CountedText.h"
#include "lang/LanguageCatalog.h"

std::u16string MessageText(const GameMessage& message) {
    std::u16string text;
    for (const GameMessage::Part& part : message.parts) {
        if (!text.empty()) {
            text += u' ';
        }
        std::vector<std::u16string> values = part.values;
        if (part.decimals) {
            const std::u16string mark = LookupText(u"DECIMAL_MARK");
            for (std::u16string& value : values) {
                for (std::size_t at = value.find(u'.'); at != std::u16string::npos;
                     at = value.find(u'.', at + mark.size())) {
                    value.replace(at, 1, mark);
                }
            }
        }
        for (std::size_t i = 0; i < values.size() && i < part.countedAs.size(); ++i) {
            if (!part.countedAs[i].empty()) {
                values[i] = CountedText(part.countedAs[i], values[i]);
            }
        }
        text += FillPlaces(LookupText(part.key.c_str()), values);
    }
    return text;
}
