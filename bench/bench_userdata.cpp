// SPDX-License-Identifier: MIT
// The user's file: a note saved while the user types (one transaction,
// synchronous=FULL, as the note editor's debounced save makes it), its
// worst case against the 16 ms of one frame; opening the file when it is
// first needed (integrity check included) at a few hundred notes; and what
// start-up pays for it, the objects made without touching the disk. The
// files lie in BENCH_USERDATA_DIR (bench/run: its build folder, on the disk
// a home folder is on) or the temporary folder.
#include "userdata/Favourites.h"
#include "userdata/Notes.h"
#include "userdata/UserFile.h"
#include "userdata/UserSettings.h"
#include "userdata/ViewHistory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString folder()
{
    static const QString base = qEnvironmentVariable("BENCH_USERDATA_DIR", QDir::tempPath());
    static QTemporaryDir dir(QDir(base).filePath(u"bench-userdata-XXXXXX"_s));
    return dir.path();
}

// A note as a person writes it: `characters` long, in lines.
QString noteOf(qsizetype characters, int revision)
{
    QString text = u"第%1稿。"_s.arg(revision);
    while (text.size() < characters)
        text += u"太阳病，头痛发热，汗出恶风，桂枝汤主之。\n"_s;
    return text.left(characters);
}

// Each save changes the note, as a key press does; the worst save of the
// run is its own counter.
void NoteSave(benchmark::State &state)
{
    UserFile file(QDir(folder()).filePath(u"save-%1.sqlite"_s.arg(state.range(0))));
    Notes notes(file);
    notes.save(u"桂枝汤"_s, noteOf(state.range(0), 0));
    int revision = 0;
    qint64 worst = 0;
    for (auto _ : state) {
        const QString text = noteOf(state.range(0), ++revision);
        QElapsedTimer timer;
        timer.start();
        notes.save(u"桂枝汤"_s, text);
        worst = std::max(worst, timer.nsecsElapsed());
    }
    state.counters["worst_ms"] = double(worst) / 1e6;
}

// The first read of a run: open, integrity check, WAL mode, one note.
void FirstOpen(benchmark::State &state)
{
    const QString path = QDir(folder()).filePath(u"open-%1.sqlite"_s.arg(state.range(0)));
    {
        UserFile file(path);
        for (int i = 0; i < state.range(0); ++i) {
            Notes(file).save(u"方%1"_s.arg(i), noteOf(600, i));
            Favourites(file).add(u"方%1"_s.arg(i));
        }
    }
    for (auto _ : state) {
        UserFile file(path);
        benchmark::DoNotOptimize(Notes(file).text(u"方1"_s).size());
    }
}

// What start-up does with the user's file: makes the objects, opens nothing.
void StartUp(benchmark::State &state)
{
    const QString path = QDir(folder()).filePath(u"open-500.sqlite"_s);
    for (auto _ : state) {
        UserFile file(path);
        Favourites favourites(file);
        Notes notes(file);
        UserSettings settings(file);
        ViewHistory history(file);
        benchmark::DoNotOptimize(&history);
    }
}

} // namespace

BENCHMARK(NoteSave)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK(FirstOpen)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(StartUp)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
