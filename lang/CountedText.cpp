/*
 * Chooses the wording for a count and fills the count in. The digits of the written number give
 * the count, the language's PLURAL_RULE turns it into a form, and the form's ending completes the
 * key to look up.
 */
#include "lang/CountedText.h"

#include "core/GameMessage.h"
#include "lang/LanguageCatalog.h"

PluralForm PluralFormOf(std::u16string_view rule, unsigned long long count) {
    if (rule == u"zero-one") {
        return count <= 1 ? PluralForm::One : PluralForm::Many;
    }
    if (rule == u"one-few-many") {
        const unsigned long long last = count % 10;
        const unsigned long long lastTwo = count % 100;
        // 21 ends in 1 and takes One, but 11 does not: its lastTwo is 11, so it falls through to
        // Many.
        if (last == 1 && lastTwo != 11) {
            return PluralForm::One;
        }
        // 22 is Few, while 12 to 14 are kept out by lastTwo and become Many.
        if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
            return PluralForm::Few;
        }
        return PluralForm::Many;
    }
    return count == 1 ? PluralForm::One : PluralForm::Many;
}

std::u16string CountedText(std::u16string_view family, const std::u16string& written) {
    unsigned long long count = 0;
    for (char16_t digit : written) {
        // Counting stops at the first other character, so 12.5 counts as 12 and a text without a
        // leading digit as 0.
        if (digit < u'0' || digit > u'9') {
            break;
        }
        count = count * 10 + static_cast<unsigned long long>(digit - u'0');
    }
    const PluralForm form = PluralFormOf(LookupText(u"PLURAL_RULE"), count);
    const std::u16string base(family);
    std::u16string key = base + (form == PluralForm::One   ? u"_ONE"
                                 : form == PluralForm::Few ? u"_FEW"
                                                           : u"_MANY");
    // A missing key looks up as itself.
    if (form == PluralForm::Few && LookupText(key.c_str()) == key) {
        key = base + u"_MANY";
    }
    return FillPlaces(LookupText(key.c_str()), {written});
}

std::u16string CountedText(std::u16string_view family, unsigned long long count) {
    return CountedText(family, NumberText(static_cast<long long>(count)));
}
