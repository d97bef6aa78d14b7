#pragma once

#include <QString>

#include <compare>

// A client or system version "major.minor.patch".
class Version
{
public:
    int major = 0;
    int minor = 0;
    int patch = 0;

    // Splits at "."; at least two parts; each of the first three parts keeps only its letters, digits
    // and underscores and is read as a decimal number; further parts are ignored; a missing third part
    // is 0. Throws std::invalid_argument when the text is not a version (and logs it).
    static Version parse(const QString &text);

    QString toString() const;

    friend bool operator==(const Version &, const Version &) = default;
    friend std::strong_ordering operator<=>(const Version &, const Version &) = default;
};

size_t qHash(const Version &version, size_t seed = 0);
