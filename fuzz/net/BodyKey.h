#pragma once

#include <QByteArray>

// The frame body key of the net targets and of their seeds: a body that
// deciphers with it reaches the code past the decipher.
inline const QByteArray& fuzzBodyKey()
{
    static const QByteArray key("0123456789abcdef");
    return key;
}
