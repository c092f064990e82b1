#pragma once
#include <string>

/// `prefix` with the number appended ("L" and 7 give "L7"), for names made in a loop. Appending, not
/// `"L" + std::to_string(i)`: GCC 12 inlines that operator+ at -O2 and reports a memcpy overlap that cannot
/// happen (-Wrestrict, a known false positive of GCC 12), which a -Werror build would stop at.
inline std::string Numbered(std::string prefix, int number) {
    prefix += std::to_string(number);
    return prefix;
}
