#include "load_result_mixin.h"

#include "secret_masking.h"
#include "zanth_common/services/event_bus.h"

Q_LOGGING_CATEGORY(lcLoad, "lumo.load")

namespace zanth {

ConnectionRetry& serverUpdateRetryAction() {
    static ConnectionRetry action;
    return action;
}

QString capitalizeFirstLetter(const QString& text) {
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

QString noConnectionText() {
    return QStringLiteral("Нет соединения с интернетом. Проверьте подключение к сети и нажмите «Обновить»");
}

namespace {

QString internalServerErrorText() {
    return QStringLiteral("Произошла внутренняя ошибка сервера, пожалуйста, попробуйте еще раз позднее.");
}

QString keyCloakText(const HttpFailure& failure) {
    const auto* body = failure.reply && failure.reply->json ? &*failure.reply->json : nullptr;
    // A rate limit is no locked account: it says when to try again.
    if ((!body || !body->is_object()) && failure.status() == 429)
        return failure.description;
    if (!body || !body->is_object())
        return QStringLiteral("Возможно ваш аккаунт заблокирован");
    const auto translate = [](const QString& text) {
        if (text == QLatin1String("invalid_grant"))
            return QStringLiteral("Ошибка авторизации");
        if (text == QLatin1String("Account disabled"))
            return QStringLiteral("Учетная запись заблокирована");
        return text;
    };
    // A missing value never reads "null": what is there stands alone, and a 429 without a
    // description says when to try again.
    const auto textOf = [](const boost::json::value* v) {
        return v && !v->is_null() ? json::textForm(*v).trimmed() : QString();
    };
    const auto& o = body->get_object();
    const QString error = textOf(o.if_contains("error"));
    QString description = textOf(o.if_contains("error_description"));
    if (description.isEmpty() && failure.status() == 429)
        description = failure.description;
    QStringList parts;
    for (const QString& part : {error, description}) {
        if (!part.isEmpty())
            parts << translate(part);
    }
    return parts.isEmpty() ? failure.toString() : parts.join(QStringLiteral(": "));
}

} // namespace

QString fetchExceptionDetails(const HttpFailure& failure, bool doLogoutOn401, bool fromKeyCloak) {
    const int status = failure.reply ? failure.reply->statusCode : 500;
    switch (status) {
    case 401:
        if (!doLogoutOn401)
            return QStringLiteral("Ошибка авторизации");
        // The shipped program prints its debug lines too: the request as the log keeps it.
        qCDebug(lcLoad).noquote() << masking::requestDebugText(
            failure.request, !masking::isTokenEndpoint(failure.request.url));
        EventBus::instance().post(UnauthorizedException{QStringLiteral("Ошибка авторизации\n")});
        return QString();
    case 403:
        return QStringLiteral("Доступ к ресурсу ограничен");
    case 404:
        return QStringLiteral("Не найден ресурс");
    case 412:
        EventBus::instance().post(IncorrectApiVersionException{QStringLiteral("Incorrect API version")});
        return QString();
    case 417:
        return internalServerErrorText();
    case 434:
        EventBus::instance().post(ServerUpdateInProgressException::make(serverUpdateRetryAction()));
        return QStringLiteral("Регламентные работы");
    default:
        break;
    }
    // A redirect that reached the caller is one the client would not follow (another origin, or a
    // body to send again): the server is set up wrong, the connection is fine.
    if (status >= 300 && status < 400)
        return internalServerErrorText();
    if (status < 500) {
        if (fromKeyCloak)
            return keyCloakText(failure);
        // The client's own description is English and quotes the address: a user's text keeps
        // to the operation's Russian failure text and the log takes the description. The request
        // log, the one caller that keeps the session on a 401, is the developer's and shows it.
        if (!doLogoutOn401)
            return failure.toString();
        qCWarning(lcLoad).noquote() << "the failure shown without its transport's words:" << failure.toString();
        return QString();
    }
    if (failure.isSocketFailure())
        return noConnectionText();
    return internalServerErrorText();
}

} // namespace zanth
