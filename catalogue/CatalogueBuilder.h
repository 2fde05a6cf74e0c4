// SPDX-License-Identifier: MIT
// Building and checking the catalogue database from its source.
#pragma once

#include "catalogue/CatalogueSource.h"

#include <QStringList>

#include <string>

// Checks every record: a non-empty unique name, every length within its
// limit, a composition that GBK can encode, without zero characters, and that
// deciphers back to itself. Throws SourceError naming the file and record of
// the first fault.
void validateRecords(const QList<SourceRecord> &records, const std::string &key);

// Validates the source, then writes a new database to outFile. A source
// with no records is refused, and so is an outFile that exists and is not a
// regular file (a folder, a device, a pipe, a link), which is left as it
// is. On any fault nothing is left at outFile. Returns the number of records.
int buildCatalogue(const QString &sourcePath, const QString &outFile, const std::string &key);

// Checks a database against the schema and deciphers every composition.
// Returns the problems found, none when the database is sound: each bad
// composition with its row's 编号 and 方名, and a note that the key is likely
// wrong when every composition fails.
QStringList verifyCatalogue(const QString &dbFile, const std::string &key);
