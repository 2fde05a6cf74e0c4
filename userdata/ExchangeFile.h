// SPDX-License-Identifier: MIT
// Export and import of the favourites and notes as a text file
// (ExchangeText.h). An import merges and never deletes: favourites are
// united, keeping the earlier time; a note the user has not written yet is
// taken, and one that differs keeps both texts (mergedNote).
#pragma once

#include <QString>

class UserFile;

struct ImportSummary
{
    int favourites = 0; // added
    int notes = 0;      // added, or taken because they hold the note there was
    int joined = 0;     // both texts kept
    // For the user, in Chinese.
    QString text() const;
};

// Writes the file whole or not at all. Throws UserError.
void exportFavouritesAndNotes(UserFile &file, const QString &fileName);
// Reads the whole file first: a bad line (SourceError, naming the file and
// the line) imports nothing. Then merges in one transaction.
ImportSummary importFavouritesAndNotes(UserFile &file, const QString &fileName);

// The note kept when `imported` meets `mine`: either one when the other is
// empty or holds it already, else both, mine first, `joint` on a line of its
// own between them. A note is never lost by an import, and importing the
// same file again changes nothing: no clock decides between two machines.
QString mergedNote(const QString &mine, const QString &imported, const QString &joint);
