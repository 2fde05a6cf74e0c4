// SPDX-License-Identifier: MIT
#include "WindowWork.h"

#include "GeneratedCatalogue.h"

#include "app/Unit1.h"
#include "platform/data/AdoQuery.h"
#include "platform/widgets/Edit.h"

#include <QCoreApplication>
#include <QString>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

int rowsArgument(int argc, char *argv[])
{
    return argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
}

void workTheWindow(BenchWindow &window, int rows)
{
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
}

double peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}
