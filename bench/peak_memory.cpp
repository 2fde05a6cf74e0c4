// SPDX-License-Identifier: MIT
// Peak memory of the whole program with 100,000 rows: listed, searched,
// moved through and described.
#include "GeneratedCatalogue.h"

#include "app/Unit1.h"
#include "platform/data/AdoQuery.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Edit.h"

#include <QTextStream>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    BenchWindow window;
    window.resize(rows);
    TForm1 &form = window.form();
    form.show();
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        form.Button_RefreshClick();
        form.searchkeyword->setText(u"汤"_s);
        form.Button_SearchClick();
        for (int step = 0; step < 1000; ++step)
            form.ADOQuery1->MoveBy(97);
        form.DBGrid1CellClick(1);
        QCoreApplication::processEvents();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    QTextStream(stdout) << "rows " << form.ADOQuery1->RecordCount() << " peak_rss_mib " << usage.ru_maxrss / 1024.0
                        << '\n';
    return 0;
}
