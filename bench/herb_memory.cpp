// SPDX-License-Identifier: MIT
// Peak memory of the whole program with 100,000 rows and the herb index
// built: the window's work of bench/peak_memory.cpp (listing, searching,
// moving through and describing), then the herb index built by its loader
// from the working copy, as the herb page does, and one query over it, its
// hits complete as the page shows them.
#include "BuildSettings.h"
#include "GeneratedCatalogue.h"
#include "WindowWork.h"

#include "herbs/HerbIndexLoader.h"
#include "herbs/HerbTable.h"
#include "platform/widgets/Application.h"

#include <QEventLoop>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    BenchWindow window;
    workTheWindow(window, rowsArgument(argc, argv));
    HerbIndexLoader loader(window.workingFile(), QString::fromLatin1(BuildSettings::CompositionKey),
                           HerbTable::shipped());
    QEventLoop loop;
    QObject::connect(&loader, &HerbIndexLoader::finished, &loop, &QEventLoop::quit);
    loader.start();
    loop.exec();
    const std::shared_ptr<const HerbIndex> index = loader.index();
    if (!index) {
        QTextStream(stderr) << loader.errorMessage() << '\n';
        return 1;
    }
    const HerbMatcher matcher(HerbTable::shipped());
    const std::size_t found = index->search(parseHerbQuery(u"桂枝 芍药 甘草"_s, matcher)).size();
    QTextStream(stdout) << "rows " << index->size() << " found " << found << " peak_rss_mib " << peakResidentMiB()
                        << '\n';
    return 0;
}
