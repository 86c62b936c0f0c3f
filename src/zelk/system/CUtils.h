#pragma once
// Locale-free number helpers shared by the XML readers, the console and Lua.

namespace Zelk {

// Decimal number at the start of text: optional sign, digits, optional '.'
// and fraction; no exponent, hex, inf or nan. end receives the first
// character not consumed.
double StrToFloat(const char* text, const char** end = nullptr);

// Two upper-case hexadecimal digits; other characters count 0.
unsigned int HexToByte(const char* twoChars);

} // namespace Zelk
