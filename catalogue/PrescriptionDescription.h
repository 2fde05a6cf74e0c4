// The labelled description of a prescription shown below the grid.
#pragma once

#include <QString>

#include <array>
#include <string>

class TADOQuery;

// Field values by position 1 to 14 (index 0 unused), the composition
// already deciphered.
using DescriptionFields = std::array<QString, 15>;

// Label, value and CR LF for each position, then the closing line; then
// every "【" gets a line break before it, every "#" goes and every "<br>"
// becomes a line break.
QString DescriptionText(const DescriptionFields &fields, const QString &portalUrl);

// The description of the query's current record, reading fields 1 to 14 by
// position and deciphering the composition with the key.
QString CurrentRecordDescription(TADOQuery &query, const std::string &compositionKey, const QString &portalUrl);
