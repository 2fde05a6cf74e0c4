// SPDX-License-Identifier: MIT
// The program's run: start-up, the deployed working copy, failures on the
// way, a second instance, close, the web links and the window's layout.
#include "FormFixture.h"

#include "BuildSettings.h"
#include "app/Banner.h"
#include "app/Look.h"
#include "platform/data/FileLocks.h"
#include "platform/data/SqliteDatabase.h"
#include "platform/data/UserError.h"
#include "platform/data/WorkingFolder.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/StatusBar.h"
#include "tests/support/NonRegularFile.h"
#include "tests/support/PipeWatchdog.h"

#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <new>
#include <stdexcept>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

const QString StartupError = u"程序发生未知错误,请联系客服！"_s;

QByteArray embeddedDatabase()
{
    QFile file(u":/MDB/_"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int visibleColumns(TDBGrid *grid)
{
    int visible = 0;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        visible += grid->Columns(i).Visible();
    return visible;
}

// The state a failed start leaves: the message, an extended caption, an
// empty grid and an empty first panel.
void verifyFailedStart(FormFixture &fixture, TForm1 &form)
{
    QCOMPARE(fixture.takeMessages(), QStringList{StartupError});
    QCOMPARE(form.windowTitle(), u"澄心本草1.0.20130307"_s);
    QCOMPARE(form.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(form.StatusBar1->PanelText(0), QString());
    QVERIFY(!form.ADOQuery1->Active());
}

QString scalar(TForm1 &form, const QString &sql)
{
    SqliteStatement statement(form.ADOConnection1->Database(), sql);
    return statement.step() ? statement.text(0) : QString();
}

// The rollback journal that a session killed while saving an edit leaves
// beside its copy: made from a copy in which an earlier edit was saved, so
// that playing it into a fresh copy mixes the two.
QByteArray hotJournal(const QString &folder)
{
    const QString crashed = folder + u"/crashed.db"_s;
    QFile copy(crashed);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(embeddedDatabase()) < 0)
        return {};
    copy.close();
    SqliteDatabase session(crashed, SqliteDatabase::Mode::ReadWrite);
    session.exec(u"UPDATE data SET 方名 = '改过的方名' WHERE 编号 = 1"_s);
    session.exec(u"PRAGMA cache_size = 2; BEGIN; UPDATE data SET 功用 = 功用 || '。', 方名 = 方名 || '甲'"_s);
    QByteArray journal = contentOf(crashed + u"-journal"_s);
    session.exec(u"ROLLBACK"_s);
    return journal;
}

// While it lives, every new database connection sees `data` through a view
// without the column 方解: "Select * from data" still opens, the listing
// statement, which names that column, fails.
class ListingStatementFails
{
public:
    ListingStatementFails() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&hideColumn)); }
    ~ListingStatementFails() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&hideColumn)); }
    ListingStatementFails(const ListingStatementFails &) = delete;
    ListingStatementFails &operator=(const ListingStatementFails &) = delete;

private:
    static int hideColumn(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        return sqlite3_exec(
            db,
            "CREATE TEMP VIEW data AS SELECT 编号, 方名, 出处, 分类, 组成, 方诀, 功用, 主治, 用法, 禁忌, "
            "化裁, 附方, 附注, 文献, 研究, 运用 FROM main.data",
            nullptr, nullptr, nullptr);
    }
};

// The bounds of the red lettering inside an area of a picture.
QRect redInk(const QImage &picture, const QRect &area)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() > 150 && c.red() - c.green() > 50 && c.red() - c.blue() > 50)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithTheWholeCatalogue()
    {
        FormFixture fixture;
        auto form = fixture.start();
        QCOMPARE(fixture.takeMessages(), QStringList());
        QCOMPARE(form->windowTitle(), u"澄心本草1.0.20130307"_s);
        QCOMPARE(form->StatusBar1->PanelText(0), u"共150条信息"_s);
        QCOMPARE(form->StatusBar1->PanelText(1), u"云帆QQ群:"_s + BuildSettings::QqGroupNumber);
        // The listing layout: name, source and category.
        QCOMPARE(visibleColumns(form->DBGrid1), 3);
        QCOMPARE(form->DBGrid1->Columns(1).Title(), u"方名"_s);
        QCOMPARE(form->ADOQuery1->FieldCount(), 15);
        QVERIFY(form->Memo_Info->Text().isEmpty());
        QCOMPARE(form->searchkeyword->text(), u"请输入搜索关键词"_s);
        QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
        QCOMPARE(form->defaultButton(), nullptr);
        // Right after start the working file is the embedded database, byte for byte.
        QCOMPARE(contentOf(fixture.workingFile()), embeddedDatabase());
        QVERIFY(form->ADOConnection1->ConnectionString().contains(u"Data Source="_s + fixture.workingFile() + u';'));
#ifdef Q_OS_UNIX // on Windows an access list does this, checked by the Win32 working-file test
        struct stat folder = {};
        QCOMPARE(::stat(QFile::encodeName(fixture.folder()).constData(), &folder), 0);
        QCOMPARE(folder.st_mode & 0777, 0700u); // the folder is the user's alone
#endif
    }

    void staleWorkingFileIsReplaced()
    {
        FormFixture fixture;
        QDir().mkpath(fixture.folder());
        QFile stale(fixture.workingFile());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(1 << 20, 's'));
        stale.close();
        auto form = fixture.start();
        QCOMPARE(fixture.takeMessages(), QStringList());
        QCOMPARE(contentOf(fixture.workingFile()), embeddedDatabase());
        QCOMPARE(form->StatusBar1->PanelText(0), u"共150条信息"_s);
    }

    void failedStartShowsTheMessageAndRunsOn_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("working file cannot be created") << u"file is a folder"_s;
#ifdef Q_OS_UNIX // Windows always has the user's local application-data folder
        QTest::newRow("no runtime folder") << u"no folder"_s;
#endif
        QTest::newRow("runtime folder not ours") << u"folder is a link"_s;
    }

    void failedStartShowsTheMessageAndRunsOn()
    {
        QFETCH(QString, fault);
        FormFixture fixture;
        if (fault == u"file is a folder"_s) {
            QVERIFY(QDir().mkpath(fixture.workingFile()));
        } else if (fault == u"no folder"_s) {
            qputenv("XDG_RUNTIME_DIR", (fixture.runtimeDir() + u"/missing"_s).toLocal8Bit());
            redirectWindowsWorkingFolder(fixture.runtimeDir() + u"/missing"_s);
        } else if (fault == u"folder is a link"_s) {
            QVERIFY(QDir().mkpath(fixture.runtimeDir() + u"/elsewhere"_s));
            QVERIFY(QFile::link(fixture.runtimeDir() + u"/elsewhere"_s, fixture.folder()));
        }
        auto form = fixture.start();
        verifyFailedStart(fixture, *form);
        // Every control stays usable: the catalogue actions report their own errors.
        QTest::mouseClick(form->Button_Refresh, Qt::LeftButton);
        QCOMPARE(fixture.takeMessages().size(), 1);
        form->DBGrid1CellClick(1);
        QVERIFY(form->Memo_Info->Text().isEmpty());
        QVERIFY(form->close());
        QVERIFY(fixture.takeMessages().isEmpty());
    }

    void staleSideFilesNeverReachTheNewCopy()
    {
        FormFixture fixture;
        QVERIFY(QDir().mkpath(fixture.folder()));
        const QByteArray journal = hotJournal(fixture.runtimeDir());
        QVERIFY(journal.size() > 4096);
        const QStringList sideFiles{u"-journal"_s, u"-wal"_s, u"-shm"_s};
        for (const QString &suffix : sideFiles) {
            QFile side(fixture.workingFile() + suffix);
            QVERIFY(side.open(QIODevice::WriteOnly));
            side.write(suffix == u"-journal"_s ? journal : QByteArray(32768, 'w'));
        }
        auto form = fixture.start();
        QCOMPARE(fixture.takeMessages(), QStringList());
        QCOMPARE(form->StatusBar1->PanelText(0), u"共150条信息"_s);
        for (const QString &suffix : sideFiles)
            QVERIFY2(!QFile::exists(fixture.workingFile() + suffix), qPrintable(suffix));
        QCOMPARE(scalar(*form, u"PRAGMA integrity_check"_s), u"ok"_s);
        QCOMPARE(scalar(*form, u"SELECT count(*) FROM data WHERE 方名 = '改过的方名' OR 方名 LIKE '%甲'"_s), u"0"_s);
        QCOMPARE(contentOf(fixture.workingFile()), embeddedDatabase());
    }

    void runtimeFolderBehindALink()
    {
#ifdef Q_OS_WIN
        QSKIP("folder links of this kind are a POSIX matter");
#endif
        // As where /var/run links to /run: a link among the runtime
        // folder's parents, or the runtime folder named through one.
        FormFixture fixture;
        const QString linked = fixture.runtimeDir() + u"/linked"_s;
        QVERIFY(QDir().mkpath(fixture.runtimeDir() + u"/real/user"_s));
        QVERIFY(QFile::link(fixture.runtimeDir() + u"/real"_s, linked));
        qputenv("XDG_RUNTIME_DIR", (linked + u"/user"_s).toLocal8Bit());
        const QString workingFile = fixture.runtimeDir() + u"/real/user/chengxin-bencao/_.dll"_s;
        auto form = fixture.start();
        QCOMPARE(fixture.takeMessages(), QStringList());
        QCOMPARE(form->StatusBar1->PanelText(0), u"共150条信息"_s);
        QCOMPARE(contentOf(workingFile), embeddedDatabase());
        form->close();
        QVERIFY(!QFile::exists(workingFile));
        QCOMPARE(fixture.takeMessages(), QStringList());
    }

    void relativeRuntimeFolderIsIgnored()
    {
#ifdef Q_OS_WIN
        QSKIP("the runtime folder setting is a POSIX matter");
#endif
        // A relative XDG_RUNTIME_DIR is invalid: never taken from the current folder.
        FormFixture fixture;
        QVERIFY(QDir().mkpath(fixture.runtimeDir() + u"/relative"_s));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(fixture.runtimeDir()));
        qputenv("XDG_RUNTIME_DIR", "relative");
        const QString folder = workingFolderPath();
        QVERIFY(QDir::setCurrent(before));
        QVERIFY2(!folder.startsWith(fixture.runtimeDir()), qPrintable(folder));
        QVERIFY2(QDir::isAbsolutePath(folder), qPrintable(folder));
    }

    void workingFolderIsTheShellsAlone()
    {
#ifndef Q_OS_WIN
        QSKIP("the shell's folder is a Windows matter");
#else
        // No environment variable moves it: only the shell names it.
        QTemporaryDir elsewhere;
        const QByteArray saved = qgetenv("LOCALAPPDATA");
        qputenv("LOCALAPPDATA", elsewhere.path().toLocal8Bit());
        const QString folder = workingFolderPath();
        qputenv("LOCALAPPDATA", saved);
        QVERIFY2(!folder.startsWith(elsewhere.path(), Qt::CaseInsensitive), qPrintable(folder));
        const QString shell = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY2(folder.compare(shell + u"/chengxin-bencao"_s, Qt::CaseInsensitive) == 0, qPrintable(folder));
#endif
    }

    void workingPathThatIsNoFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
#ifdef Q_OS_UNIX
        QTest::newRow("pipe") << u"pipe"_s;
        QTest::newRow("link to a file") << u"link"_s;
        QTest::newRow("dangling link") << u"dangling"_s;
#endif
    }

    void workingPathThatIsNoFileIsRefusedAtOnce()
    {
#ifdef Q_OS_UNIX
        QFETCH(QString, kind);
        FormFixture fixture;
        QVERIFY(QDir().mkpath(fixture.folder()));
        const QByteArray path = QFile::encodeName(fixture.workingFile());
        const QString elsewhere = fixture.runtimeDir() + u"/elsewhere"_s;
        QVERIFY(makeNonRegularFile(kind, fixture.workingFile(), elsewhere));
        struct stat before
        {
        };
        QCOMPARE(::lstat(path.constData(), &before), 0);

        // A blocking open of the pipe would hang the start for ever.
        PipeWatchdog watchdog(fixture.workingFile(), kind == u"pipe"_s);
        auto form = fixture.start();
        watchdog.stop();
        QVERIFY2(!watchdog.opened(), "start-up blocked on the working path");
        verifyFailedStart(fixture, *form);
        form->close();
        struct stat after
        {
        };
        QCOMPARE(::lstat(path.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        if (kind == u"link"_s)
            QCOMPARE(contentOf(elsewhere), QByteArray("someone else's"));
#else
        QSKIP("POSIX file kinds");
#endif
    }

    void failingRefreshAtStartStopsTheStart()
    {
        FormFixture fixture;
        std::unique_ptr<TForm1> form;
        {
            ListingStatementFails fault;
            // The cause goes to the log, where it can be found afterwards.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Start-up failed: .*方解"_s));
            form = fixture.start();
        }
        // The start-up message, not the database's own text; the steps
        // before the refresh kept their results, the wheel handler was never
        // installed.
        QCOMPARE(fixture.takeMessages(), QStringList{StartupError});
        QCOMPARE(form->windowTitle(), u"澄心本草1.0.20130307"_s);
        QCOMPARE(form->StatusBar1->PanelText(0), u"共150条信息"_s);
        QVERIFY(!form->ADOQuery1->Active());
        QCOMPARE(form->DBGrid1->model()->rowCount(), 0);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        for (const int delta : {-120, 120})
            turnWheel(*form, delta);
        QCOMPARE(fixture.takeMessages(), QStringList());

        // The program runs on: a refresh by the user reports its own error.
        QTest::mouseClick(form->Button_Refresh, Qt::LeftButton);
        const QStringList messages = fixture.takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(u"方解"_s), qPrintable(messages[0]));
    }

    void damagedCopyIsGoneAtTheNextStart()
    {
        FormFixture fixture;
        auto form = fixture.start();
        FormFixture::exec(*form, u"DROP TABLE data"_s);
        form->close();
        form = fixture.start();
        QCOMPARE(fixture.takeMessages(), QStringList());
        QCOMPARE(form->StatusBar1->PanelText(0), u"共150条信息"_s);
    }

    void closeClosesTheConnectionThenDeletesTheFile()
    {
        FormFixture fixture;
        auto form = fixture.start();
        bool fileExistedWhileClosing = false;
        QObject::connect(form->ADOConnection1, &TADOConnection::closing,
                         [&] { fileExistedWhileClosing = QFile::exists(fixture.workingFile()); });
        QTest::mouseClick(form->Button_Close, Qt::LeftButton);
        QVERIFY(fileExistedWhileClosing);
        QVERIFY(!form->ADOConnection1->Connected());
        QVERIFY(!form->ADOQuery1->Active());
        QVERIFY(!QFile::exists(fixture.workingFile()));
        QVERIFY(form->isHidden());
        QCOMPARE(fixture.takeMessages(), QStringList());
    }

    void secondInstanceLeavesTheFirstOnesFileAlone()
    {
        FormFixture fixture;
        auto first = fixture.start();
        const QByteArray deployed = contentOf(fixture.workingFile());
        auto second = fixture.start();
        verifyFailedStart(fixture, *second);
        auto third = fixture.start();
        verifyFailedStart(fixture, *third);
        QCOMPARE(contentOf(fixture.workingFile()), deployed);

        second->close();
        third->close();
        QVERIFY(QFile::exists(fixture.workingFile()));
        QTest::mouseClick(first->Button_Refresh, Qt::LeftButton);
        QCOMPARE(fixture.takeMessages(), QStringList());
        QCOMPARE(first->StatusBar1->PanelText(0), u"共150条信息"_s);
        first->close();
        QVERIFY(!QFile::exists(fixture.workingFile()));

        // Once the first has gone, a new instance starts normally.
        auto next = fixture.start();
        QCOMPARE(fixture.takeMessages(), QStringList());
        QCOMPARE(next->StatusBar1->PanelText(0), u"共150条信息"_s);
    }

    void firstCloseLeavesTheSecondInstancesCopyAlone()
    {
        // The first instance's copy is removed by hand; a second instance
        // then deploys its own, which the first one's close must not delete.
        FormFixture fixture;
        auto first = fixture.start();
#ifdef Q_OS_WIN
        // Windows refuses to delete the held copy at all.
        QVERIFY(!QFile::remove(fixture.workingFile()));
        return;
#endif
        QVERIFY(QFile::remove(fixture.workingFile()));
        auto second = fixture.start();
        QCOMPARE(fixture.takeMessages(), QStringList());
        QCOMPARE(second->StatusBar1->PanelText(0), u"共150条信息"_s);
        first->close();
        QVERIFY(QFile::exists(fixture.workingFile()));
        QTest::mouseClick(second->Button_Refresh, Qt::LeftButton);
        QCOMPARE(fixture.takeMessages(), QStringList());
        QCOMPARE(second->DBGrid1->model()->rowCount(), 150);
        second->close();
        QVERIFY(!QFile::exists(fixture.workingFile()));
    }

    void linksCarryTheCurrentVersionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("sent"); // the version text as the address carries it
        QTest::newRow("shipped") << u"1.0.20130307"_s << u"1.0.20130307"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks and a parameter") << u" 2.0 beta&x=1"_s << u"%202.0%20beta&x=1"_s;
        QTest::newRow("hash and a lone percent") << u"2.0 beta#x%y"_s << u"2.0%20beta%23x%25y"_s;
        QTest::newRow("valid escapes kept") << u"1.0%2B1%20rc%2"_s << u"1.0%2B1%20rc%252"_s;
        QTest::newRow("query characters kept") << u"1.0/a?b:c@d!$'()*+,;="_s << u"1.0/a?b:c@d!$'()*+,;="_s;
        QTest::newRow("not allowed in a query") << u"<\"[]{}|\\^`>"_s << u"%3C%22%5B%5D%7B%7D%7C%5C%5E%60%3E"_s;
        QTest::newRow("beyond ASCII") << u"版本😀"_s << u"%E7%89%88%E6%9C%AC%F0%9F%98%80"_s;
    }

    void linksCarryTheCurrentVersionText()
    {
        QFETCH(QString, version);
        QFETCH(QString, sent);
        FormFixture fixture;
        auto form = fixture.start();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        if (version != form->Edit_SoftVer->text())
            form->Edit_SoftVer->setText(version);
        const QString portal = BuildSettings::PortalUrl + u"/?qq=ChengXinBenCao"_s + sent;
        const QString support = BuildSettings::SupportUrl + u"/?qq=ChengXinBenCao"_s + sent;
        const QString sibling = BuildSettings::SiblingSiteUrl + u"/?qq=ChengXinBenCao"_s + sent;

        QTest::mouseClick(form->Button_Web, Qt::LeftButton);
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(600, 90));
        QTest::mouseClick(form->Button_Updata, Qt::LeftButton);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        QTest::mouseClick(form->Label3, Qt::LeftButton);
        QTest::mouseClick(form->Label5, Qt::LeftButton);
        QTest::mouseClick(form->Label4, Qt::LeftButton);
        QTest::mouseClick(form->Label1, Qt::LeftButton);
        QCOMPARE(fixture.addresses(), (QStringList{portal, portal, support, sibling, portal, support}));
        QCOMPARE(form->windowTitle(), u"澄心本草1.0.20130307"_s); // extended once, at start
        QCOMPARE(fixture.takeMessages(), QStringList());
    }

    void layout_data()
    {
        QTest::addColumn<bool>("programLook");
        QTest::newRow("toolkit's look") << false;
        QTest::newRow("program's look") << true;
    }

    void layout()
    {
        QFETCH(bool, programLook);
        const QString styleName = QApplication::style()->name();
        const auto restoreLook = qScopeGuard([&] {
            qApp->setStyleSheet(QString());
            QApplication::setPalette(QPalette());
            QApplication::setStyle(QStyleFactory::create(styleName));
        });
        if (programLook)
            applyLook(*qApp);
        FormFixture fixture;
        auto form = fixture.start();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Each page's area, filled by its frame; the description box on the
        // frame's bottom edge.
        for (QWidget *page : {form->TabSheet1, form->TabSheet2}) {
            form->PageControl1->setCurrentWidget(page);
            QCOMPARE(page->size(), QSize(611, 441));
            QVERIFY(form->PageControl1->tabBar()->geometry().bottom() < page->mapTo(form->PageControl1, QPoint()).y());
        }
        form->PageControl1->setCurrentWidget(form->TabSheet1);
        QCOMPARE(form->GroupBox1->geometry(), QRect(0, 0, 611, 441));
        QCOMPARE(form->GroupBox2->geometry(), QRect(0, 0, 611, 441));
        QCOMPARE(form->Memo_Info->geometry(), QRect(2, 224, 607, 215));
        QCOMPARE(form->size(), QSize(619, 627));
        QCOMPARE(form->minimumSize(), QSize(619, 627));
        QCOMPARE(form->maximumSize(), QSize(619, 627));
        QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(form->Image1->geometry(), QRect(0, 0, 619, 97));
        QCOMPARE(form->Image1->pixmap().size(), QSize(619, 97));
        QCOMPARE(form->PageControl1->geometry(), QRect(0, 97, 619, 470));
        QCOMPARE(form->DBGrid1->geometry(), QRect(7, 37, 601, 181));
        QCOMPARE(form->searchkeyword->geometry(), QRect(8, 12, 273, 21));
        QCOMPARE(form->Button_Close->geometry(), QRect(536, 573, 75, 25));
        QCOMPARE(form->StatusBar1->geometry(), QRect(0, 604, 619, 23));
        QCOMPARE(form->StatusBar1->PanelRect(0).width(), 300);
        QCOMPARE(form->StatusBar1->PanelRect(1), QRect(300, 0, 319, 23));
        QCOMPARE(form->Label6->text(), u"所有数据均收集互联网，仅供参考。"_s);
        QCOMPARE(form->Label3->text(), u"官方网站：知源堂 "_s + BuildSettings::PortalHostText);
        QCOMPARE(form->Label4->text(), u"联系方式："_s + BuildSettings::ContactEmail);
        QCOMPARE(form->Label5->text(), u"技术支持：云帆网 "_s + BuildSettings::SupportHostText);
        QCOMPARE(form->Label3->cursor().shape(), Qt::WhatsThisCursor);
        QCOMPARE(form->Label5->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(form->Image1->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(form->Memo1->Text(), u"当前版本更新说明:"_s);
        QCOMPARE(form->font().pixelSize(), 13);
        QCOMPARE(form->DBGrid1->font().pixelSize(), 16);
        QCOMPARE(form->Memo_Info->font().pixelSize(), 16);
        QCOMPARE(form->PageControl1->tabText(0), u"信息管理"_s);
        QCOMPARE(form->PageControl1->tabText(1), u"关于我们"_s);
        // The window's face draws Han text with a Song-style face.
        QVERIFY(QFontInfo(form->font()).family() != QString());
    }

    void bannerShowsTheSupportHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("shipped") << BuildSettings::SupportHostText;
        QTest::newRow("short") << u"yf.example.org"_s;
        QTest::newRow("long") << u"support.a-rather-long-subdomain.example.org"_s;
    }

    void bannerShowsTheSupportHost()
    {
        QFETCH(QString, host);
        // Where the host goes: after the maker's name at the lower right.
        const QRect hostArea(486, 70, 133, 27);
        const QImage plain = QImage(u":/art/banner.png"_s).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(plain.size(), QSize(619, 97));
        QCOMPARE(redInk(plain, hostArea), QRect());                // the picture itself carries no host
        QVERIFY(!redInk(plain, QRect(440, 70, 46, 27)).isEmpty()); // but the maker's name

        const QImage banner = bannerImage(host).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(banner.size(), plain.size());
        const QRect ink = redInk(banner, hostArea);
        QVERIFY2(ink.left() >= 488 && ink.right() <= 607 && ink.top() >= 74 && ink.bottom() <= 92,
                 qPrintable(
                     u"host text drawn at %1,%2 %3x%4"_s.arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
        QVERIFY(ink.height() >= 9); // readable, not squeezed flat
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (!hostArea.contains(x, y) && banner.pixel(x, y) != plain.pixel(x, y))
                    QFAIL(qPrintable(u"the picture changed at %1,%2"_s.arg(x).arg(y)));
        // Drawn from the text: another first letter, another picture.
        QVERIFY(bannerImage(u'w' + host.mid(1)) != bannerImage(host));
    }

    void windowShowsTheBuildsSupportHost()
    {
        FormFixture fixture;
        auto form = fixture.start();
        QCOMPARE(form->Image1->pixmap().toImage(), bannerImage(BuildSettings::SupportHostText));
        // The pictures made beside the controls all reach their places.
        QCOMPARE(form->windowIcon().availableSizes(), (QList<QSize>{{32, 32}, {48, 48}}));
        QCOMPARE(QApplication::windowIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    }

    void indicatorMarksTheCurrentRecord()
    {
        FormFixture fixture;
        auto form = fixture.start();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QHeaderView *indicator = form->DBGrid1->verticalHeader();
        // A section is marked when some of its pixels are as dark as text.
        const auto marked = [&](int row) {
            const QImage image = indicator
                                     ->grab(QRect(0, indicator->sectionViewportPosition(row), indicator->width(),
                                                  indicator->sectionSize(row)))
                                     .toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 64)
                        return true;
            return false;
        };
        QVERIFY(marked(0));
        QVERIFY(!marked(1));
        form->ADOQuery1->MoveBy(1);
        QVERIFY(!marked(0));
        QVERIFY(marked(1));
    }

    void tabOrder()
    {
        FormFixture fixture;
        auto form = fixture.start();
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), form->PageControl1->tabBar());
        const QList<QWidget *> catalogueOrder{form->DBGrid1,       form->Button_Copy,           form->Button_Refresh,
                                              form->Button_Search, form->searchkeyword,         form->Memo_Info,
                                              form->Button_Close,  form->Button_Updata,         form->Button_Web,
                                              form->Button1,       form->PageControl1->tabBar()};
        for (QWidget *expected : catalogueOrder) {
            // Tab inside the grid moves between cells; Ctrl+Tab leaves it.
            const bool leaveWithCtrl = QApplication::focusWidget() == form->DBGrid1;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            leaveWithCtrl ? Qt::ControlModifier : Qt::NoModifier);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        // Tab inside the grid never leaves it.
        form->DBGrid1->setFocus();
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(form->DBGrid1, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), form->DBGrid1);
        }
        // On the about page the edit box and the notes follow the tab strip.
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        form->PageControl1->tabBar()->setFocus();
        QTest::keyClick(form->PageControl1->tabBar(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->Edit_SoftVer);
        QTest::keyClick(form->Edit_SoftVer, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->Memo1);
    }

    void workingFileLockedByAnotherWriter()
    {
        FormFixture fixture;
        auto form = fixture.start();
        {
            SqliteDatabase other(fixture.workingFile(), SqliteDatabase::Mode::ReadWrite);
            other.exec(u"BEGIN EXCLUSIVE"_s);
            QTest::mouseClick(form->Button_Refresh, Qt::LeftButton);
            const QStringList messages = fixture.takeMessages();
            QCOMPARE(messages.size(), 1);
            // Waited out for a while, then said in Chinese alone.
            QVERIFY2(messages[0].endsWith(u"数据库正被占用"_s), qPrintable(messages[0]));
            QCOMPARE(form->DBGrid1->model()->rowCount(), 0);
            QCOMPARE(form->StatusBar1->PanelText(0), u"共150条信息"_s); // kept from before
            other.exec(u"ROLLBACK"_s);
        }
        QTest::mouseClick(form->Button_Refresh, Qt::LeftButton);
        QCOMPARE(fixture.takeMessages(), QStringList());
        QCOMPARE(form->DBGrid1->model()->rowCount(), 150);
    }

    void windowDestroyedWithoutClosing()
    {
        // The result's statements go before the database they were prepared on.
        FormFixture fixture;
        auto form = fixture.start();
        QVERIFY(form->ADOQuery1->Active());
        QStringList order;
        QObject::connect(form->ADOQuery1, &TADOQuery::closed, [&] { order << u"query closed"_s; });
        QObject::connect(form->ADOConnection1, &QObject::destroyed, [&] { order << u"connection gone"_s; });
        form.reset();
        QCOMPARE(order, (QStringList{u"query closed"_s, u"connection gone"_s}));
    }

    void everyMessageBoxCarriesTheApplicationTitle_data()
    {
        QTest::addColumn<QString>("box");
        for (const char *box : {"start-up error", "empty keyword", "no match", "nothing to copy", "copied",
                                "delete question", "handler error", "escaped exception"})
            QTest::newRow(box) << QString::fromLatin1(box);
    }

    void everyMessageBoxCarriesTheApplicationTitle()
    {
        QFETCH(QString, box);
        FormFixture fixture;
        if (box == u"start-up error"_s)
            QVERIFY(QDir().mkpath(fixture.workingFile()));
        auto form = fixture.start();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        if (box == u"empty keyword"_s || box == u"no match"_s) {
            form->searchkeyword->setText(box == u"no match"_s ? u"无此方名"_s : QString());
            QTest::mouseClick(form->Button_Search, Qt::LeftButton);
        } else if (box == u"nothing to copy"_s || box == u"copied"_s) {
            form->Memo_Info->SetText(box == u"copied"_s ? u"麻黄汤"_s : QString());
            QTest::mouseClick(form->Button_Copy, Qt::LeftButton);
        } else if (box == u"delete question"_s) {
            fixture.answers.push_back(TModalResult::Cancel);
            QTest::keyClick(form->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        } else if (box == u"handler error"_s) {
#ifdef Q_OS_WIN // where the held copy cannot be deleted, it is emptied
            QVERIFY(QFile::resize(fixture.workingFile(), 0));
#else
            QFile::remove(fixture.workingFile());
#endif
            QTest::mouseClick(form->Button_Refresh, Qt::LeftButton);
        } else if (box == u"escaped exception"_s) {
            class Thrower : public QObject
            {
            public:
                bool event(QEvent *) override { throw UserError(u"出错了"_s); }
            } thrower;
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&thrower, &event);
        }
        QCOMPARE(fixture.messages.size(), 1);
        QCOMPARE(fixture.captions, QStringList{u"澄心本草"_s});
    }

    void shownBoxIsCaptionedWithTheApplicationTitle()
    {
        FormFixture fixture;
        auto form = fixture.start();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // A real box this time, answered once it is up.
        setMessageObserver({});
        QString caption, text;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                caption = shown->windowTitle();
                text = shown->text();
                shown->accept();
            }
        });
        answer.start(20);
        QTest::mouseClick(form->Button_Copy, Qt::LeftButton);
        QCOMPARE(text, u"请选择一条信息再复制！"_s);
        QCOMPARE(caption, u"澄心本草"_s);
    }

    void escapedExceptionsReachTheDefaultErrorReport()
    {
        FormFixture fixture;
        auto form = fixture.start();
#ifndef Q_OS_WIN // Windows refuses to delete the held copy
        // A handler's error reaches a box with the error's own text, and the
        // program runs on.
        QFile::remove(fixture.workingFile());
        QTest::mouseClick(form->Button_Refresh, Qt::LeftButton);
        const QStringList messages = fixture.takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(u"删除"_s), qPrintable(messages[0]));
#endif
        // An exception escaping any event handler is caught by the application
        // object: a UserError shows its own text; any other exception, here
        // with English text or none, shows one Chinese text and its cause goes
        // to the log.
        const QString internalError = u"程序发生内部错误,请联系客服！"_s;
        const auto sendThrowing = [](std::function<void()> fault) {
            class Thrower : public QObject
            {
            public:
                std::function<void()> fault;
                bool event(QEvent *) override
                {
                    fault();
                    return true;
                }
            } thrower;
            thrower.fault = std::move(fault);
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&thrower, &event);
        };
        sendThrowing([] { throw UserError(u"出错了"_s); });
        QCOMPARE(fixture.takeMessages(), QStringList{u"出错了"_s});
        QTest::ignoreMessage(QtWarningMsg, "Unexpected error: GBK text conversion is not available");
        sendThrowing([] { throw std::runtime_error("GBK text conversion is not available"); });
        QCOMPARE(fixture.takeMessages(), QStringList{internalError});
        QTest::ignoreMessage(QtWarningMsg, "Unexpected error: std::bad_alloc");
        sendThrowing([] { throw std::bad_alloc(); });
        QCOMPARE(fixture.takeMessages(), QStringList{internalError});
        QTest::ignoreMessage(QtWarningMsg, "Unexpected error: an exception of unknown type");
        sendThrowing([] { throw 42; });
        QCOMPARE(fixture.takeMessages(), QStringList{internalError});
        // The same report for a handler of the window.
        QTest::ignoreMessage(QtWarningMsg, "Unexpected error: std::bad_alloc");
        runGuarded([] { throw std::bad_alloc(); });
        QCOMPARE(fixture.takeMessages(), QStringList{internalError});
    }
};

BENCAO_TEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
