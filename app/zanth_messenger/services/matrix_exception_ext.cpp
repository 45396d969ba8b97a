#include "matrix_exception_ext.h"

#include <boost/json/serialize.hpp>

#include <QHash>

namespace zanth {

namespace {

QString textAt(const boost::json::object& o, std::string_view key) {
    const boost::json::value* v = o.if_contains(key);
    if (!v || !v->is_string())
        return {};
    const auto& s = v->get_string();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

MatrixException::MatrixException(boost::json::object raw)
    : m_raw(std::move(raw)), m_what(("MatrixException: " + errcode() + ": " + error()).toUtf8()) {}

QString MatrixException::errcode() const {
    const boost::json::value* code = m_raw.if_contains("errcode");
    if (code && code->is_string())
        return textAt(m_raw, "errcode");
    const boost::json::value* flows = m_raw.if_contains("flows");
    if (flows && flows->is_array())
        return QStringLiteral("M_FORBIDDEN");
    return QStringLiteral("M_UNKNOWN");
}

QString MatrixException::error() const {
    return textAt(m_raw, "error");
}

MatrixException parseException() {
    return MatrixException(boost::json::object{{"errcode", "M_UNRECOGNIZED"},
                                               {"error", "Не удалось расшифровать ответ сервера"}});
}

QString fetchMatrixErrorDescriprion(const MatrixException& error) {
    static const QHash<QString, QString> texts = {
        {"M_UNKNOWN_TOKEN", "Указанный токен доступа не распознан."},
        {"M_NOT_FOUND", "По данному запросу ничего не найдено."},
        {"M_FORBIDDEN", "Доступ запрещен."},
        {"M_LIMIT_EXCEEDED", "Слишком много запросов было отправлено за короткий период времени. Подождите "
                             "немного и попробуйте еще раз."},
        {"M_USER_IN_USE", "Указанный идентификатор пользователя уже занят другим пользователем."},
        {"M_THREEPID_IN_USE", "Указанный threepid уже используется."},
        {"M_THREEPID_DENIED", "Указанный сторонний идентификатор не может быть использован."},
        {"M_THREEPID_NOT_FOUND", "Не найдена запись, соответствующая указанному threepid."},
        {"M_THREEPID_AUTH_FAILED", "Не удалось выполнить аутентификацию по стороннему идентификатору."},
        {"M_TOO_LARGE", "Запрос или объект был слишком большим."},
        {"M_MISSING_PARAM", "В запросе отсутствовал обязательный параметр."},
        {"M_UNSUPPORTED_ROOM_VERSION", "В запросе клиента на создание комнаты использовалась версия комнаты, "
                                       "которую сервер не поддерживает."},
        {"M_UNRECOGNIZED", "Сервер не понял запрос."},
    };
    const QString code = error.errcode();
    if (const auto found = texts.constFind(code); found != texts.constEnd())
        return *found;
    // The server's own code for content its data-leak filter refused; any other code is unknown.
    if (code == QLatin1String("DLP-E0004"))
        return QStringLiteral("Ваше сообщение не может быть отправлено. Такие данные нельзя передавать через "
                              "мессенджер. Воспользуйтесь другими каналами связи.");
    return QStringLiteral("Произошла неизвестная ошибка.");
}

} // namespace zanth
