#pragma once

#include "zanth_common/models/base_response.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>

#include <functional>
#include <optional>

namespace zanth {

class DynamicConfigsRepository;

// The texts the application shows for the services' error codes: the built-in
// table, overwritten entry by entry with the server's error file.
class UserErrors : public QObject {
    Q_OBJECT
public:
    // The error file comes from the repository, which must outlive this object.
    explicit UserErrors(DynamicConfigsRepository& repository, QObject* parent = nullptr);

    static const QList<QPair<QString, QString>>& errorsRegistry();

    // The texts of the codes joined in order; absent when none has a text.
    std::optional<QString> fetchErrorMessagesByErrorCode(const QList<BaseResponseError>& errors) const;
    std::optional<QString> text(const QString& code) const;

    // Loads the error file quietly; a failure leaves the texts as they were.
    QCoro::Task<void> loadUserErrors();
    // Loads it and reports a failure on the event bus; retry defaults to this reload.
    QCoro::Task<void> reloadUserErrors(std::function<void()> callback = {});

    void merge(const QList<ErrorMessage>& messages);

Q_SIGNALS:
    void textsChanged();

private:
    DynamicConfigsRepository& m_repository;
    QHash<QString, QString> m_texts;
};

} // namespace zanth
