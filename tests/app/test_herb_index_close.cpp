// SPDX-License-Identifier: MIT
// Closing the window while the herb index is being read: the index's reader
// lets go of the working copy before the close deletes it. Windows deletes
// no file that a connection holds open, and the copy would stay behind at
// full size until the next start; on Linux the descriptors still open on it
// show the same fault.
#include "FormFixture.h"

#include "app/HerbSearchPage.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>

#include <chrono>
#include <thread>

namespace {

constexpr int HerbSearchTab = 2;

// How many of this process's open files are `file`, where the system lists
// them (Linux's /proc); -1 elsewhere (under Wine a Windows program sees a
// /proc, whose links name no Windows path).
int openCount(const QString &file)
{
#ifdef Q_OS_LINUX
    const QDir descriptors(u"/proc/self/fd"_s);
    if (!descriptors.exists())
        return -1;
    const QString path = QFileInfo(file).absoluteFilePath();
    int count = 0;
    for (const QFileInfo &descriptor :
         descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = descriptor.symLinkTarget();
        count += target == path || target == path + u" (deleted)"_s;
    }
    return count;
#else
    Q_UNUSED(file);
    return -1;
#endif
}

} // namespace

class TestHerbIndexClose : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closingDuringTheReadLeavesNoWorkingCopy()
    {
        FormFixture fixture;
        auto form = fixture.startShown();
        // Enough rows that the read lasts while the window closes.
        FormFixture::exec(*form, u"CREATE TEMP TABLE shipped AS SELECT 方名, 出处, 组成 FROM data"_s);
        FormFixture::exec(
            *form, u"WITH RECURSIVE copy(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM copy WHERE n < 200) "
                   u"INSERT INTO data (方名, 出处, 组成) SELECT 方名 || '·' || n, 出处, 组成 FROM copy, shipped"_s);
        const int heldByTheWindow = openCount(fixture.workingFile());
        form->PageControl1->setCurrentIndex(HerbSearchTab); // the page starts reading the working copy
        if (heldByTheWindow >= 0) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (openCount(fixture.workingFile()) <= heldByTheWindow && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            QVERIFY2(openCount(fixture.workingFile()) > heldByTheWindow,
                     "the herb index never opened the working copy");
        } else {
            // Windows deletes no file a connection holds open: closed while
            // the rows are being read, the copy stays unless the read lets go.
            const QProgressBar *bar = form->herbSearchPage()->progressBar();
            QVERIFY(QTest::qWaitFor([bar] { return bar->maximum() > 0; }, 30000));
            QVERIFY2(bar->isVisible() && bar->value() < bar->maximum(), "the index was built before the close");
        }
        form->close();
        QVERIFY(!QFileInfo::exists(fixture.workingFile()));
        if (heldByTheWindow >= 0)
            QCOMPARE(openCount(fixture.workingFile()), 0);
    }
};

BENCAO_TEST_MAIN(TestHerbIndexClose)
#include "test_herb_index_close.moc"
