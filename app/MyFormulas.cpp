// SPDX-License-Identifier: MIT
#include "app/MyFormulas.h"

#include "platform/data/SqliteDatabase.h"
#include "platform/widgets/MessageBox.h"
#include "userdata/Notes.h"
#include "userdata/UserFile.h"
#include "userdata/UserFilePath.h"
#include "userdata/UserSettings.h"
#include "userdata/ViewHistory.h"

#include <QFileInfo>

MyFormulas::MyFormulas(QString workingFile, QObject *parent)
    : QObject(parent)
    , m_workingFile(std::move(workingFile))
{
}

MyFormulas::~MyFormulas() = default;

UserFile &MyFormulas::file()
{
    if (!m_file)
        m_file = std::make_unique<UserFile>(userFilePath(), [](const QString &notice) { ShowMessage(notice); });
    return *m_file;
}

ViewHistory &MyFormulas::viewHistory()
{
    if (!m_history)
        m_history = std::make_unique<ViewHistory>(file());
    return *m_history;
}

bool MyFormulas::isFavourite(const QString &name)
{
    return Favourites(file()).contains(name);
}

QList<Favourite> MyFormulas::favourites()
{
    return Favourites(file()).list();
}

bool MyFormulas::toggleFavourite(const QString &name)
{
    const bool now = Favourites(file()).toggle(name);
    Q_EMIT changed();
    return now;
}

QString MyFormulas::note(const QString &name)
{
    return Notes(file()).text(name);
}

void MyFormulas::saveNote(const QString &name, const QString &text)
{
    Notes(file()).save(name, text);
}

QHash<QString, QString> MyFormulas::notes()
{
    QHash<QString, QString> texts;
    for (const Note &note : Notes(file()).list())
        texts.insert(note.name, note.text);
    return texts;
}

QStringList MyFormulas::history()
{
    return viewHistory().names();
}

void MyFormulas::recordView(const QString &name)
{
    viewHistory().record(name);
    Q_EMIT changed();
}

bool MyFormulas::keepsHistory()
{
    return viewHistory().isKept();
}

void MyFormulas::setKeepHistory(bool keep)
{
    viewHistory().setKept(keep);
    Q_EMIT changed();
}

int MyFormulas::readingSize()
{
    return UserSettings(file()).readingSize();
}

void MyFormulas::setReadingSize(int percent)
{
    UserSettings(file()).setReadingSize(percent);
}

void MyFormulas::exportTo(const QString &fileName)
{
    exportFavouritesAndNotes(file(), fileName);
}

ImportSummary MyFormulas::importFrom(const QString &fileName)
{
    const ImportSummary summary = importFavouritesAndNotes(file(), fileName);
    Q_EMIT changed();
    return summary;
}

QHash<QString, FormulaSummary> MyFormulas::summaries(const QStringList &names) const
{
    if (names.isEmpty() || !QFileInfo(m_workingFile).isFile())
        return {};
    const SqliteDatabase db(m_workingFile, SqliteDatabase::Mode::ReadOnly);
    return readFormulaSummaries(db, names);
}
