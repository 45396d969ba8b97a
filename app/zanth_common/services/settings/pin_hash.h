#pragma once

#include <QCoroTask>
#include <QString>

namespace zanth::pin_hash {

// A salted slow hash of the PIN (Argon2id, with its salt and limits in the text), or an empty text
// when hashing failed (out of memory). Slow on purpose: not for the UI thread.
QString hash(const QString& pin);
// Whether the text reads as such a hash at all.
bool looksLikeHash(const QString& stored);
// Constant time; false for a stored text that is no hash.
bool verify(const QString& stored, const QString& pin);
// The same on a worker thread, so the lock screen keeps drawing.
QCoro::Task<bool> verifyOnWorker(QString stored, QString pin);
QCoro::Task<QString> hashOnWorker(QString pin);

} // namespace zanth::pin_hash
