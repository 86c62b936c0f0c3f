#pragma once
// One typed registry value. Plain keys take the type of whatever is written
// to them; protected keys refuse every write; computed keys (the machine
// branch) replace GetData.
#include <cstdint>

namespace Zelk {

class RegistryKey {
public:
    enum Type { TYPE_NONE = 0, TYPE_BOOL = 1, TYPE_INT = 2, TYPE_FLOAT = 3, TYPE_STRING = 4 };

    // The value: a 32-bit word read as bool (low byte), int or float bits, and
    // the text of a string key (null for every other type).
    struct Data {
        uint32_t word = 0;
        const char* text = nullptr;

        bool AsBool() const { return (word & 0xFFu) != 0; }
        int32_t AsInt() const { return static_cast<int32_t>(word); }
        float AsFloat() const;
    };

    RegistryKey() {}
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    virtual ~RegistryKey();

    virtual bool SetBool(bool value);
    virtual bool SetInt(int32_t value);
    virtual bool SetFloat(float value);
    virtual bool SetString(const char* value);
    virtual Data GetData() const;

    int32_t GetType() const { return m_type; }

protected:
    explicit RegistryKey(int32_t type) : m_type(type) {}

private:
    void ReleaseString();

    uint32_t m_word = 0;
    char* m_string = nullptr;
    int32_t m_type = TYPE_NONE;
};

// Read-only keys: every setter returns false and changes nothing.
class RegistryKeyProtected : public RegistryKey {
public:
    bool SetBool(bool) override { return false; }
    bool SetInt(int32_t) override { return false; }
    bool SetFloat(float) override { return false; }
    bool SetString(const char*) override { return false; }

protected:
    explicit RegistryKeyProtected(int32_t type) : RegistryKey(type) {}
};

class RegistryKeyProtectedBool : public RegistryKeyProtected {
public:
    RegistryKeyProtectedBool() : RegistryKeyProtected(TYPE_BOOL) {}
};

class RegistryKeyProtectedInt : public RegistryKeyProtected {
public:
    RegistryKeyProtectedInt() : RegistryKeyProtected(TYPE_INT) {}
};

class RegistryKeyProtectedString : public RegistryKeyProtected {
public:
    RegistryKeyProtectedString() : RegistryKeyProtected(TYPE_STRING) {}
};

} // namespace Zelk
