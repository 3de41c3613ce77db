#include "ui/period_text.h"

std::int16_t PeriodFromText(const char* lpszText) {
    const char* p = lpszText;
    // Only blanks and tabs: the run-time's atoi of that time skipped nothing else.
    while (*p == ' ' || *p == '\t') ++p;
    char chSign = *p;
    if (chSign == '+' || chSign == '-') ++p;
    std::uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<std::uint32_t>(*p - '0');
    if (chSign == '-') value = 0u - value;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}
