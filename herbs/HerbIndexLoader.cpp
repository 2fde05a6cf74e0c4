// SPDX-License-Identifier: MIT
#include "herbs/HerbIndexLoader.h"

#include "platform/data/DatabaseError.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

struct Outcome
{
    std::shared_ptr<const HerbIndex> index; // null when failed or cancelled
    QString error;
};

QString readFailure(const UserError &error)
{
    return u"无法读取方剂库以建立药物索引：%1"_s.arg(error.message());
}

// Waits out the pause before another try, or until cancelled.
void pauseBeforeRetry(const std::atomic<bool> &cancel)
{
    const QDeadlineTimer until(HerbIndexLoader::RetrySeconds * 1000);
    while (!cancel.load() && !until.hasExpired())
        QThread::msleep(50);
}

// On the worker's thread: the index built while the rows are read, the file
// let go after. A file locked by another connection is read again after a pause.
Outcome buildIndex(const QString &file, const QString &key, const HerbTable &table, const std::atomic<bool> &cancel,
                   const std::function<void(int, int)> &progress, const std::function<void(const QString &)> &retrying)
{
    while (!cancel.load()) {
        try {
            auto index = std::make_shared<const HerbIndex>(HerbIndex::fromFile(file, key, table, progress, &cancel));
            return {cancel.load() ? nullptr : std::move(index), {}};
        } catch (const DatabaseBusyError &error) {
            retrying(readFailure(error) + u"，%1秒后再试。"_s.arg(HerbIndexLoader::RetrySeconds));
            pauseBeforeRetry(cancel);
        } catch (const UserError &error) {
            return {nullptr, readFailure(error)};
        } catch (const std::exception &error) {
            qWarning("Building the herb index failed: %s", error.what());
            return {nullptr, QString::fromUtf16(InternalErrorText)};
        }
    }
    return {};
}

} // namespace

HerbIndexLoader::HerbIndexLoader(const QString &databaseFile, const QString &key, const HerbTable &table,
                                 QObject *parent)
    : QObject(parent)
    , m_databaseFile(databaseFile)
    , m_key(key)
    , m_table(table)
{
}

HerbIndexLoader::~HerbIndexLoader()
{
    stop();
}

bool HerbIndexLoader::isRunning() const
{
    return m_thread != nullptr;
}

void HerbIndexLoader::cancel()
{
    if (m_cancel)
        m_cancel->store(true);
}

void HerbIndexLoader::stop()
{
    cancel();
    joinThread();
}

void HerbIndexLoader::joinThread()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void HerbIndexLoader::start()
{
    if (m_thread)
        return;
    m_index.reset();
    m_error.clear();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    const QPointer<HerbIndexLoader> self(this);
    // Each call is delivered on the loader's thread, unless cancelled first.
    const auto post = [self, cancel](auto call) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, cancel, call] {
                if (self && !cancel->load())
                    call(*self);
            },
            Qt::QueuedConnection);
    };
    m_thread = QThread::create([self, file = m_databaseFile, key = m_key, &table = m_table, cancel, post] {
        const Outcome outcome = buildIndex(
            file, key, table, *cancel,
            [post](int done, int total) {
                post([done, total](HerbIndexLoader &loader) { Q_EMIT loader.progressChanged(done, total); });
            },
            [post](const QString &message) {
                post([message](HerbIndexLoader &loader) { Q_EMIT loader.retrying(message); });
            });
        QMetaObject::invokeMethod(
            self.data(),
            [self, outcome] {
                if (self)
                    self->onWorkerDone(outcome.index, outcome.error);
            },
            Qt::QueuedConnection);
    });
    m_thread->setObjectName(u"herb index"_s);
    m_thread->start(QThread::LowPriority);
}

void HerbIndexLoader::onWorkerDone(std::shared_ptr<const HerbIndex> index, const QString &error)
{
    joinThread();
    const bool cancelled = m_cancel && m_cancel->load();
    m_cancel.reset();
    m_index = cancelled ? nullptr : std::move(index);
    m_error = cancelled ? QString() : error;
    Q_EMIT finished();
}
