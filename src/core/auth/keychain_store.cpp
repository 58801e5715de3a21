/*
 * Reads, writes and removes entries through QtKeychain jobs, turning their signals into
 * coroutines. Each operation makes one job, awaits its finish and then judges its error code, so a
 * failure reaches the caller as a StorageError. The job is owned by the coroutine frame until the
 * result has been taken from it.
 */
#include "core/auth/keychain_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {
struct LaterDelete {
  // The coroutine may resume from inside the job's own finished signal, so a plain delete could
  // destroy an object still emitting.
  void operator()(QObject *o) const { o->deleteLater(); }
};
template <class JobT> using JobPtr = std::unique_ptr<JobT, LaterDelete>;

// We delete the job ourselves once it has finished: a queued resume must find it alive.
template <class JobT> JobPtr<JobT> makeJob(const QString &service, const QString &key) {
  JobPtr<JobT> job(new JobT(service));
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->setKey(key);
  return job;
}

template <class JobT> QCoro::Task<> run(JobT *job) {
  // The wait is set up before start(), so an early finish is not missed.
  auto done = qCoro(job, &QKeychain::Job::finished);
  job->start();
  co_await std::move(done);
}

[[noreturn]] void fail(QKeychain::Job *job) { throw StorageError("secure storage: " + job->errorString().toStdString()); }
}  // namespace

QCoro::Task<std::optional<QString>> KeychainStore::read(QString key) {
  auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
  co_await run(job.get());
  // Tested before the general check, which would otherwise raise for a missing entry.
  if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
  if (job->error() != QKeychain::NoError) fail(job.get());
  co_return job->textData();
}

QCoro::Task<> KeychainStore::write(QString key, QString value) {
  auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
  job->setTextData(value);
  co_await run(job.get());
  if (job->error() != QKeychain::NoError) fail(job.get());
}

QCoro::Task<> KeychainStore::remove(QString key) {
  auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
  co_await run(job.get());
  if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) fail(job.get());
}
