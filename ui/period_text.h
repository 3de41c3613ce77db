// The change interval as the display options read it from their interval box: the text
// taken as the 16-bit C run-time's atoi takes it.
#pragma once

#include <cstdint>

// Blanks and tabs are skipped, one sign is taken, then the decimal digits up to the first
// other character; the value wraps as the run-time's 32-bit arithmetic does and keeps only
// its low 16 bits, so "65596" is 60 and "40000" is -25536. No digits is 0.
std::int16_t PeriodFromText(const char* lpszText);
