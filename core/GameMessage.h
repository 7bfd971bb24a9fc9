#pragma once

#include <string>
#include <vector>

// A text for the message line under the view, kept as language keys with the
// values that fill their %1, %2 ... places, so that it is looked up in the
// language current when it is shown. Its parts are shown one after another.
struct GameMessage {
    struct Part {
        std::u16string key;
        std::vector<std::u16string> values;
        // The values hold numbers written with a point (DecimalText), shown
        // with the decimal mark of the language.
        bool decimals = false;
        // For a value that counts something, the family of texts whose form
        // for that count, in the language shown, takes the value's place (one
        // flag, two flags); empty for a plain value.
        std::vector<std::u16string> countedAs;
    };
    std::vector<Part> parts;

    bool IsEmpty() const { return parts.empty(); }
    void Clear() { parts.clear(); }
    GameMessage& Add(std::u16string key, std::vector<std::u16string> values = {}) {
        parts.push_back({std::move(key), std::move(values), false, {}});
        return *this;
    }
    GameMessage& AddCounted(std::u16string key, std::vector<std::u16string> values,
                            std::vector<std::u16string> countedAs, bool decimals = false) {
        parts.push_back({std::move(key), std::move(values), decimals, std::move(countedAs)});
        return *this;
    }
    GameMessage& AddWithDecimals(std::u16string key, std::vector<std::u16string> values) {
        parts.push_back({std::move(key), std::move(values), true, {}});
        return *this;
    }
};

// The decimal digits of a number, for a message's values.
std::u16string NumberText(long long value);
// A number kept in units of 10^-decimals, written with a point: 12345 with
// three decimals is "12.345".
std::u16string DecimalText(unsigned long long scaled, unsigned decimals);

// The text with %1 to %9 replaced by the values, as plain text: nothing in a
// value or the text is ever read as a format. A % not followed by the number
// of a value stays as it is.
std::u16string FillPlaces(const std::u16string& text, const std::vector<std::u16string>& values);
