#pragma once
// A URI split into its seven parts. Parse decodes percent escapes first and
// then splits; the builders re-encode with the engine's rules, so a path is
// always written back exactly as stored.
#include "zelk/base/NarrowString.h"

namespace Zelk {

class Uri {
public:
    Uri() {}
    explicit Uri(const char* text) { Parse(text); }

    // Replaces all seven parts with those of text. A text that does not fit
    // the shape (no ':' at all, or a "//" that does not directly follow the
    // scheme's ':') leaves every part empty.
    void Parse(const char* text);
    void Parse(const NarrowString& text) { Parse(text.c_str()); }
    void Clear();

    // Percent-encodes every byte up to the first zero byte except ASCII
    // letters, digits, "-._~" and the bytes in keep ("%" + two lower-case
    // hex digits).
    static NarrowString Encode(const NarrowString& text, const char* keep = "");

    // Appends "name=value" (both encoded) to the query, after an '&' when the
    // query is not empty.
    void AddQueryParameter(const NarrowString& name, const NarrowString& value);

    // [user info "@"] host [":" port]; empty when there is no host.
    NarrowString GetAuthority() const;
    // The request target: the path as stored, then the encoded query and
    // fragment.
    NarrowString GetPathQueryFragment() const;
    // The whole URI; an all-empty value gives ":".
    NarrowString ToString() const;

    const NarrowString& GetScheme() const { return m_scheme; }
    const NarrowString& GetUserInfo() const { return m_userInfo; }
    const NarrowString& GetHost() const { return m_host; }
    const NarrowString& GetPort() const { return m_port; }
    const NarrowString& GetPath() const { return m_path; }
    const NarrowString& GetQuery() const { return m_query; }
    const NarrowString& GetFragment() const { return m_fragment; }

    void SetScheme(const NarrowString& v) { m_scheme = v; }
    void SetUserInfo(const NarrowString& v) { m_userInfo = v; }
    void SetHost(const NarrowString& v) { m_host = v; }
    void SetPort(const NarrowString& v) { m_port = v; }
    void SetPath(const NarrowString& v) { m_path = v; }
    void SetQuery(const NarrowString& v) { m_query = v; }
    void SetFragment(const NarrowString& v) { m_fragment = v; }

private:
    NarrowString m_scheme;
    NarrowString m_userInfo;
    NarrowString m_host;
    NarrowString m_port; // kept as text
    NarrowString m_path;
    NarrowString m_query;
    NarrowString m_fragment;
};

} // namespace Zelk
