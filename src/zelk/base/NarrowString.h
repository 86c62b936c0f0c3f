#pragma once
// The engine's two string types: NarrowString carries UTF-8 (ids, paths, keys,
// file and network text), WideString carries UTF-32 (user-visible text).
#include <string>

namespace Zelk {

class WideString;

class NarrowString : public std::string {
public:
    NarrowString() {}
    NarrowString(const char* s) : std::string(s ? s : "") {}
    NarrowString(const char* s, size_t n) : std::string(s, n) {}
    NarrowString(size_t n, char c) : std::string(n, c) {}
    NarrowString(const std::string& s) : std::string(s) {}
    NarrowString(std::string&& s) : std::string(std::move(s)) {}
    // UTF-8 encoding of the whole text; empty when it holds an invalid code point.
    explicit NarrowString(const WideString& wide);

    NarrowString& operator<<(int value);
    NarrowString& operator<<(unsigned int value);
    NarrowString& operator<<(unsigned long value);
    NarrowString& operator<<(float value);
    NarrowString& operator<<(char value);
    NarrowString& operator<<(const char* text) { append(text ? text : ""); return *this; }
    NarrowString& operator<<(const std::string& text) { append(text); return *this; }
};

class WideString : public std::u32string {
public:
    WideString() {}
    WideString(const char32_t* s) : std::u32string(s ? s : U"") {}
    WideString(const char32_t* s, size_t n) : std::u32string(s, n) {}
    WideString(size_t n, char32_t c) : std::u32string(n, c) {}
    WideString(const std::u32string& s) : std::u32string(s) {}
    WideString(std::u32string&& s) : std::u32string(std::move(s)) {}
    // UTF-8 decoding; stops at the first code point 0.
    explicit WideString(const NarrowString& narrow);
    explicit WideString(const char* utf8) : WideString(NarrowString(utf8)) {}
};

} // namespace Zelk

namespace std {
template <> struct hash<Zelk::NarrowString> : hash<std::string> {};
template <> struct hash<Zelk::WideString> : hash<std::u32string> {};
} // namespace std
