#include "lang/MessageText.h"

#include "lang/LanguageCatalog.h"

std::u16string MessageText(const GameMessage& message) {
    std::u16string text;
    for (const GameMessage::Part& part : message.parts) {
        if (!text.empty()) {
            text += u' ';
        }
        text += FillPlaces(LookupText(part.key.c_str()), part.values);
    }
    return text;
}
