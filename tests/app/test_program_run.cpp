// SPDX-License-Identifier: MIT
// The program itself, run as a person runs it, asked to end the way a
// logout, a closed terminal or `kill` asks: its window closes the ordinary
// way and the working copy is gone.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#endif

using namespace Qt::StringLiterals;

class TestProgramRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;

    QString workingFile() const { return m_runtime.path() + u"/chengxin-bencao/_.dll"_s; }

    // Starts the program and waits until its working copy is there.
    void start(QProcess &program)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(BENCAO_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(workingFile()), 30000);
    }

private Q_SLOTS:
    void endSignalClosesTheWindow_data()
    {
        QTest::addColumn<int>("signal");
#ifdef Q_OS_UNIX
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
#endif
    }

    void endSignalClosesTheWindow()
    {
#ifdef Q_OS_UNIX
        QFETCH(int, signal);
        QProcess program;
        start(program);
        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!QFile::exists(workingFile()));
#else
        QSKIP("POSIX signals");
#endif
    }

    void secondSignalEndsAtOnce()
    {
#ifdef Q_OS_UNIX
        QProcess program;
        start(program);
        // Both arrive before the program can act on the first.
        const auto pid = pid_t(program.processId());
        QCOMPARE(::kill(pid, SIGSTOP), 0);
        QCOMPARE(::kill(pid, SIGTERM), 0);
        QCOMPARE(::kill(pid, SIGHUP), 0);
        QCOMPARE(::kill(pid, SIGCONT), 0);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QFile::remove(workingFile());
#else
        QSKIP("POSIX signals");
#endif
    }
};

QTEST_GUILESS_MAIN(TestProgramRun)
#include "test_program_run.moc"
