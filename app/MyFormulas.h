// SPDX-License-Identifier: MIT
// What the user keeps, as the window and the page 我的方剂 use it: the
// user's file (userdata/) opened when first needed, never at start-up; the
// favourites, notes, history and reading size in it; and the 出处 and 分类
// of kept formulas, read by 方名 from the working copy of the catalogue.
// Every call may throw UserError (the file cannot be found, opened or
// written) or DatabaseError.
#pragma once

#include "catalogue/FormulaSummaries.h"
#include "userdata/ExchangeFile.h"
#include "userdata/Favourites.h"

#include <QObject>
#include <QString>

#include <memory>

class UserFile;
class ViewHistory;

class MyFormulas : public QObject
{
    Q_OBJECT

public:
    explicit MyFormulas(QString workingFile, QObject *parent = nullptr);
    ~MyFormulas() override;

    bool isFavourite(const QString &name);
    QList<Favourite> favourites();
    // Adds or removes it; true when it is a favourite now.
    bool toggleFavourite(const QString &name);

    QString note(const QString &name);
    // Says nothing through changed(): the one who saves knows.
    void saveNote(const QString &name, const QString &text);
    // Every note, by 方名.
    QHash<QString, QString> notes();

    // Newest first.
    QStringList history();
    void recordView(const QString &name);
    bool keepsHistory();
    void setKeepHistory(bool keep);

    int readingSize();
    void setReadingSize(int percent);

    void exportTo(const QString &fileName);
    ImportSummary importFrom(const QString &fileName);

    // Those of `names` that the working copy holds.
    QHash<QString, FormulaSummary> summaries(const QStringList &names) const;

Q_SIGNALS:
    // The favourites, the notes or the history changed.
    void changed();

private:
    UserFile &file();
    ViewHistory &viewHistory();

    QString m_workingFile;
    std::unique_ptr<UserFile> m_file;
    std::unique_ptr<ViewHistory> m_history;
};
