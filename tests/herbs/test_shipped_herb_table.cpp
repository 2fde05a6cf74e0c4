// SPDX-License-Identifier: MIT
// The shipped herb table is made once however many threads ask for it first.
// A suite of its own: in any other, an earlier test has already made it.
#include "herbs/HerbTable.h"

#include <QTest>

#include <array>
#include <latch>
#include <thread>

class TestShippedHerbTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isMadeOnceWhenThreadsRaceForIt()
    {
        // Released together, every thread asks before any table is made.
        constexpr std::size_t Threads = 8;
        std::latch start(Threads);
        std::array<const HerbTable *, Threads> seen{};
        std::array<std::thread, Threads> threads;
        for (std::size_t i = 0; i < Threads; ++i)
            threads[i] = std::thread([&, i] {
                start.arrive_and_wait();
                seen[i] = &HerbTable::shipped();
            });
        for (std::thread &thread : threads)
            thread.join();
        for (const HerbTable *table : seen)
            QCOMPARE(table, &HerbTable::shipped());
        QVERIFY(HerbTable::shipped().entries().size() > 100);
    }
};

QTEST_GUILESS_MAIN(TestShippedHerbTable)
#include "test_shipped_herb_table.moc"
