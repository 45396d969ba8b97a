#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Lets GoogleTest print Qt texts in its messages and failures.
inline std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << text.toStdString();
}

inline std::ostream& operator<<(std::ostream& os, const QByteArray& bytes) {
    return os << bytes.toStdString();
}
