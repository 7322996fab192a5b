#pragma once

#include <QByteArray>

#include <initializer_list>

// Bytes written as numbers: Bytes({0x8F, 0x00}).
inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}
