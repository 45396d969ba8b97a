#pragma once

#include <boost/json/object.hpp>

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace zanth {

// A Matrix error reply of the homeserver: the decoded JSON object with its "errcode" and "error".
class MatrixException : public std::exception {
public:
    explicit MatrixException(boost::json::object raw);

    const boost::json::object& raw() const { return m_raw; }
    // "errcode"; without one "M_FORBIDDEN" when the reply lists "flows" (user-interactive
    // authentication), else "M_UNKNOWN".
    QString errcode() const;
    QString error() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    boost::json::object m_raw;
    QByteArray m_what;
};

// The Matrix error of a 4xx reply, with the "x-request-id" that the failed request carried.
class MatrixExceptionExt : public MatrixException {
public:
    MatrixExceptionExt(boost::json::object raw, std::optional<QString> requestId)
        : MatrixException(std::move(raw)), m_requestId(std::move(requestId)) {}
    const std::optional<QString>& requestId() const { return m_requestId; }

private:
    std::optional<QString> m_requestId;
};

// What the homeserver client raises for a reply that is neither 200 nor a Matrix error.
class MatrixHttpError : public std::runtime_error {
public:
    MatrixHttpError() : std::runtime_error("http error response") {}
};

// A reply body that does not decode as UTF-8 JSON.
class MatrixDecodeError : public std::runtime_error {
public:
    explicit MatrixDecodeError(const std::string& reason)
        : std::runtime_error("FormatException: " + reason) {}
};

// The client's error for a 200 reply that is not the JSON object an operation expects.
MatrixException parseException();

// The Russian text of a Matrix error, by its error code.
QString fetchMatrixErrorDescriprion(const MatrixException& error);

} // namespace zanth
