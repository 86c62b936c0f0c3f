#pragma once
// Percent-encoding of one value for a URL query or form body.
#include <string>

namespace ZelkExt {

// Keeps ASCII letters, digits and "-_.~"; every other byte becomes "%" and
// two upper-case hexadecimal digits. The text is taken as bytes, so a UTF-8
// character of several bytes gives several groups.
std::string UrlEncode(const std::string& text);

} // namespace ZelkExt
