#pragma once

#include "SqlKitGlobal.h"
#include "SqlKitTypes.h"

#include <cstring>
#include <string>

namespace ostrel {

// Type codes of a typed value (a statement value or a result cell).
enum VarType {
    VarUnset = -1,
    VarInt = 0,
    VarUInt = 1,
    VarULong = 2,
    VarDouble = 3,
    VarFloat = 4,
    VarText = 5,
    VarInt64 = 6,
    VarDateTime = 7,
    VarBool = 8,
    VarBinary = 9, // two 32-bit words, stored unchanged
    VarNull = 10,
};

// One typed value: a 16-byte payload, its type code, and the text of type 5.
// Setting a value replaces payload and type; only the text setter writes text.
struct SQLKIT_EXPORT VarData
{
    union Payload {
        int i;
        unsigned int u;
        unsigned long ul;
        double d;
        float f;
        DBInt64 ll;
        bool b;
        DateTime dt;
        int words[2];
        unsigned char raw[16];
    };

    VarData() { std::memset(payload.raw, 0, sizeof payload.raw); }

    void Set(int v) { put(v, VarInt); }
    void Set(unsigned int v) { put(v, VarUInt); }
    void Set(unsigned long v) { put(v, VarULong); }
    void Set(double v) { put(v, VarDouble); }
    void Set(float v) { put(v, VarFloat); }
    void Set(DBInt64 v) { put(v, VarInt64); }
    void Set(bool v) { put(v, VarBool); }
    void Set(const DateTime& v) { put(v, VarDateTime); }
    void Set(const char* v)
    {
        text = v ? v : "";
        type = VarText;
    }
    void Set(const std::string& v)
    {
        text = v;
        type = VarText;
    }
    void SetBinary(int first, int second)
    {
        const int words[2] = {first, second};
        put(words, VarBinary);
    }
    void SetNull() { type = VarNull; }

    // Reads the payload as the given type, whatever was stored (the bytes
    // are taken as they are).
    template <class T>
    T As() const
    {
        T value;
        std::memcpy(&value, payload.raw, sizeof value);
        return value;
    }

    Payload payload;
    int type = VarUnset;
    std::string text;

private:
    template <class T>
    void put(const T& v, int code)
    {
        static_assert(sizeof(T) <= sizeof(Payload), "payload is 16 bytes");
        std::memset(payload.raw, 0, sizeof payload.raw);
        std::memcpy(payload.raw, &v, sizeof v);
        type = code;
    }
};
static_assert(sizeof(VarData::Payload) == 16, "the payload is 16 bytes");

} // namespace ostrel
