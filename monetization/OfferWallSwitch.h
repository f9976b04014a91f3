#pragma once
#include <cstddef>
#include <string_view>

// The offer wall's remote switch: a text file holding one integer, the percentage of installs that stay
// unconnected.
constexpr std::size_t kSwitchMaxBytes = 256;
// The percentage in the file: a decimal integer with blanks around it allowed; 0 for anything else
// (as for a failed request).
int ParseSwitchPercent(std::string_view body);
// Whether an install stays unconnected: draw r uniformly from 1..1000 and stay for r <= P x 10, so that
// P = 0 never stays, P = 100 always does and P = 70 does for 70 % of installs.
bool StaysUnconnected(int r, int percent);
