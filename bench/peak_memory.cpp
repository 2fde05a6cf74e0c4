// SPDX-License-Identifier: MIT
// Peak memory of the whole program with 100,000 rows: listed, searched,
// moved through and described.
#include "GeneratedCatalogue.h"
#include "WindowWork.h"

#include "app/Unit1.h"
#include "platform/data/AdoQuery.h"
#include "platform/widgets/Application.h"

#include <QTextStream>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    BenchWindow window;
    workTheWindow(window, rowsArgument(argc, argv));
    QTextStream(stdout) << "rows " << window.form().ADOQuery1->RecordCount() << " peak_rss_mib " << peakResidentMiB()
                        << '\n';
    return 0;
}
