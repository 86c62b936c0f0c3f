/*
 * Splits URI text into its parts and builds text back from them. Parse decodes the whole text once
 * and then cuts from the back: fragment, query, then authority and path, so a decoded '#', '?' or
 * '/' separates like a plain one. The builders escape authority, query and fragment again but
 * write the path unchanged. AddQueryParameter stores its text already escaped, which the builders
 * allow for by keeping '%' in the query.
 */
#include "zelk/network/Uri.h"

#include <cstring>

namespace Zelk {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent escapes with two hexadecimal digits become their byte; a '%'
// without them is copied as it stands.
NarrowString Decode(const char* text)
{
    NarrowString out;
    for (const char* p = text; *p; ++p) {
        // p[1] is tested before p[2], so a '%' at the end never reads past the terminator. "%41"
        // gives 4 * 16 + 1 = 65, 'A', while "%4" stays as it is.
        if (*p == '%' && p[1] && p[2]) {
            int high = HexValue(p[1]);
            int low = HexValue(p[2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                p += 2;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

// First occurrence of c in [from, to), or npos.
size_t FindIn(const NarrowString& s, char c, size_t from, size_t to)
{
    size_t at = s.find(c, from);
    return at < to ? at : NarrowString::npos;
}

} // namespace

void Uri::Clear()
{
    m_scheme.clear();
    m_userInfo.clear();
    m_host.clear();
    m_port.clear();
    m_path.clear();
    m_query.clear();
    m_fragment.clear();
}

void Uri::Parse(const char* text)
{
    Clear();
    if (!text) return;
    const NarrowString d = Decode(text);
    const size_t npos = NarrowString::npos;

    size_t colon = d.find(':');
    if (colon == npos) return;
    NarrowString scheme = d.substr(0, colon);
    size_t begin = colon + 1;
    size_t end = d.size();

    size_t hash = FindIn(d, '#', begin, end);
    if (hash != npos) {
        m_fragment = d.substr(hash + 1, end - hash - 1);
        end = hash;
    }
    size_t question = FindIn(d, '?', begin, end);
    if (question != npos) {
        m_query = d.substr(question + 1, end - question - 1);
        end = question;
    }

    size_t slashes = d.find("//", begin);
    // A "//" inside the query or fragment does not start an authority: in "s:p?u=//x" it is at 6
    // while end is 3, so the path is "p".
    if (slashes == npos || slashes + 2 > end) {
        m_path = d.substr(begin, end - begin);
    } else if (slashes != begin) {
        Clear();
        return;
    } else {
        size_t authority = slashes + 2;
        size_t slash = FindIn(d, '/', authority, end);
        size_t authorityEnd = slash == npos ? end : slash;
        // User info ends at an '@' before the path; an '@' inside the path
        // belongs to the path.
        size_t at = FindIn(d, '@', authority, authorityEnd);
        size_t hostStart = authority;
        if (at != npos) {
            m_userInfo = d.substr(authority, at - authority);
            hostStart = at + 1;
        }
        NarrowString hostPart = d.substr(hostStart, authorityEnd - hostStart);
        size_t portColon = hostPart.find(':');
        if (portColon == npos) {
            m_host = hostPart;
        } else {
            m_host = hostPart.substr(0, portColon);
            m_port = hostPart.substr(portColon + 1);
        }
        // A lone trailing '/' is no path: "s://h/" and "s://h" are the same.
        if (slash != npos && slash + 1 != d.size()) m_path = d.substr(slash, end - slash);
    }
    m_scheme = scheme;
}

NarrowString Uri::Encode(const NarrowString& text, const char* keep)
{
    static const char HEX[] = "0123456789abcdef";
    if (!keep) keep = "";
    NarrowString out;
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The loop has already stopped at a zero byte, which matters here: strchr would find it as
        // the end of keep and count it as plain.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || std::strchr(keep, c) != nullptr;
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 15]);
        }
    }
    return out;
}

void Uri::AddQueryParameter(const NarrowString& name, const NarrowString& value)
{
    if (!m_query.empty()) m_query.push_back('&');
    m_query += Encode(name);
    m_query.push_back('=');
    m_query += Encode(value);
}

NarrowString Uri::GetAuthority() const
{
    NarrowString out;
    if (m_host.empty()) return out;
    if (!m_userInfo.empty()) out << m_userInfo << "@";
    out << m_host;
    if (!m_port.empty()) out << ":" << m_port;
    return out;
}

NarrowString Uri::GetPathQueryFragment() const
{
    NarrowString out = m_path;
    // Without '%' in the kept set, a name "a b" stored by AddQueryParameter as "a%20b" would go
    // out as "a%2520b".
    if (!m_query.empty()) out << "?" << Encode(m_query, "=&%/:");
    if (!m_fragment.empty()) out << "#" << Encode(m_fragment);
    return out;
}

NarrowString Uri::ToString() const
{
    NarrowString out = m_scheme;
    out << ":";
    NarrowString authority = GetAuthority();
    // '@' is not kept, so user info "u" and host "h" give "//u%40h"; Parse decodes before it
    // splits and finds the '@' again.
    if (!authority.empty()) out << "//" << Encode(authority, ":");
    out << m_path;
    if (!m_query.empty()) out << "?" << Encode(m_query, "=&%");
    if (!m_fragment.empty()) out << "#" << Encode(m_fragment);
    return out;
}

} // namespace Zelk
