// The labelled description of a prescription, from its field values.
#pragma once

#include <QString>

#include <array>

// Field values by position 1 to 14 (index 0 unused), the composition
// already deciphered.
using DescriptionFields = std::array<QString, 15>;

// Label, value and CR LF for each position, then the closing line; then
// every "【" gets a line break before it, every "#" goes and every "<br>"
// becomes a line break.
QString DescriptionText(const DescriptionFields &fields, const QString &portalUrl);
