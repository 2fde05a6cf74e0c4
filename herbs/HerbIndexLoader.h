// SPDX-License-Identifier: MIT
// Builds the herb index of a catalogue database file on a thread of its own,
// for a page that must stay responsive: progress and finished are signalled
// on the loader's own thread (the page's), and the build can be cancelled.
//
//   auto *loader = new HerbIndexLoader(TForm1::DatabaseFileName(), key, HerbTable::shipped(), page);
//   connect(loader, &HerbIndexLoader::progressChanged, bar, …);
//   connect(loader, &HerbIndexLoader::finished, page, [=] { use(loader->index()); });
//   loader->start();
//
// The worker builds the index while it reads the rows, on a database
// connection of its own (the window's belongs to the window's thread), one
// composition at a time, so that the compositions are never held all at
// once; it closes the connection when the last row is in, and a cancel
// stops it at the next row: the file is let go before the window's close
// deletes it. Compositions are deciphered in memory with the key the caller
// passes, and nothing is kept on disk. A
// working copy locked by another program is tried again until it is read or
// the loader cancelled. Nothing the worker runs may match a
// QRegularExpression: Qt's per-thread matching stack, cleaned up when the
// thread ends, leaves the Windows program hanging at exit (mingw-w64 runtime).
#pragma once

#include "herbs/HerbIndex.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;
class HerbTable;

class HerbIndexLoader : public QObject
{
    Q_OBJECT

public:
    // How long the loader waits before reading a locked working copy again.
    static constexpr int RetrySeconds = 2;

    // The table must outlive the loader (HerbTable::shipped() does).
    HerbIndexLoader(const QString &databaseFile, const QString &key, const HerbTable &table, QObject *parent = nullptr);
    // Stops a build under way (stop()).
    ~HerbIndexLoader() override;

    // Starts building; does nothing while a build is under way.
    void start();
    // Asks a build under way to stop; finished() follows, without an index.
    void cancel();
    // Cancels a build under way and waits for its thread to end: the file
    // is let go when this returns. finished() follows, without an index.
    void stop();
    bool isRunning() const;

    // After finished(): the index, or null when the build failed or was
    // cancelled; errorMessage() then says why in Chinese (empty when cancelled).
    std::shared_ptr<const HerbIndex> index() const { return m_index; }
    QString errorMessage() const { return m_error; }

Q_SIGNALS:
    // Rows read so far and rows in all.
    void progressChanged(int done, int total);
    // The working copy was locked by another connection: the message says
    // so in Chinese, and the loader reads it again RetrySeconds later.
    void retrying(const QString &message);
    void finished();

private:
    void joinThread();
    void onWorkerDone(std::shared_ptr<const HerbIndex> index, const QString &error);

    QString m_databaseFile;
    QString m_key;
    const HerbTable &m_table;
    QThread *m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<const HerbIndex> m_index;
    QString m_error;
};
