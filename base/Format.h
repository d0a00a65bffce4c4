// printf-style formatting into a std::string. A C variadic function rather than a template, so
// that the compiler checks the arguments against a literal format.
#pragma once

#include <string>

namespace zentavo {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zentavo
