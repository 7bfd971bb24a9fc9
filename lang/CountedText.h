#pragma once

#include <string>
#include <string_view>

// Which of a language's texts for a count is taken: one, a few, or many.
// English and most others have two; Russian has all three.
enum class PluralForm { One, Few, Many };

// The form a count takes under a language's PLURAL_RULE: "one" (1 is
// singular, as in English, German and Spanish), "zero-one" (0 and 1 are, as
// in French) or "one-few-many" (Russian: 1, 21, 31 ...; 2 to 4, 22 to 24 ...;
// the rest). An unknown rule is read as "one".
PluralForm PluralFormOf(std::u16string_view rule, unsigned long long count);

// A count with its words in the current language: the text of family + "_ONE",
// "_FEW" or "_MANY" as the count asks, with %1 replaced by the count as
// written. A language without a text of its own for a few takes its text for
// many.
std::u16string CountedText(std::u16string_view family, unsigned long long count);
std::u16string CountedText(std::u16string_view family, const std::u16string& written);
