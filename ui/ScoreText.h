#pragma once

#include <QString>
#include <cstdint>

// Scores as the dialogs show them, with the current language's decimal mark:
// a time in milliseconds as seconds with three decimals ("12.345 s"), a rate
// in thousandths with three decimals, a share in tenths of a percent with one.
QString SecondsText(std::uint64_t milliseconds);
QString RateText(std::uint64_t thousandths);
QString TenthsPercentText(std::uint32_t tenths);
QString PercentText(std::uint32_t percent);
// The mark for a value that does not exist yet (no win, no time).
QString NoValueText();
