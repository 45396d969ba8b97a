/*
 * Turns a login domain into its mail suffix and back, and picks the help text for a failed login.
 * The suffixes are put together from the deployment's words on every call, so nothing here has to
 * be refreshed when the deployment changes. A suffix whose word is missing is empty, and the
 * functions that compare against suffixes must rule that out first, because an empty text equals
 * or is contained in too much.
 */
#include "login_domain.h"

#include "deployment.h"
#include "settings.h"
#include "texts_preinstalled.h"

namespace zanth {

namespace {

QString part(const char* name) {
    // A missing entry reads as the empty text, so a prefix or suffix left out of the deployment
    // just adds nothing.
    return Deployment::current().value({"loginDomains", name});
}

} // namespace

QString LoginDomainExt::name(LoginDomain domain) {
    switch (domain) {
    case LoginDomain::go:
        return QStringLiteral("go");
    case LoginDomain::rf:
        return QStringLiteral("rf");
    case LoginDomain::corvane:
        return QStringLiteral("corvane");
    }
    return QStringLiteral("go");
}

QString LoginDomainExt::toString(LoginDomain domain) {
    return QStringLiteral("LoginDomain.") + name(domain);
}

QString LoginDomainExt::value(LoginDomain domain) {
    // Without the word the result would be a bare "@" plus affixes, and a bare "@" is contained in
    // every mail login.
    const QString word = TextsPreinstalled::domain();
    if (word.isEmpty())
        return {};
    switch (domain) {
    case LoginDomain::go:
        // With the word "example", prefix "a." and suffix ".test" this gives "@a.example.test".
        return QLatin1Char('@') + part("goPrefix") + word + part("goSuffix");
    case LoginDomain::rf:
        return QLatin1Char('@') + part("rfPrefix") + word + part("rfSuffix");
    case LoginDomain::corvane:
        return QLatin1Char('@') + word + part("corvaneSuffix");
    }
    return {};
}

LoginDomain LoginDomainExt::fromValue(const std::optional<QString>& text) {
    // Needed before the comparisons: with no domain word configured value() is empty too, and an
    // empty text would come out as rf.
    if (!text || text->isEmpty())
        return LoginDomain::go;
    // The match is exact and case-sensitive, "@" included. Should rf and corvane be configured
    // alike, rf wins.
    if (*text == value(LoginDomain::rf))
        return LoginDomain::rf;
    if (*text == value(LoginDomain::corvane))
        return LoginDomain::corvane;
    return LoginDomain::go;
}

QString LoginDomainExt::errorMessageDetails(LoginDomain domain, App app) {
    // This flavour's text mentions no domain, so the domain is not looked at.
    if (app == App::vesk)
        return QStringLiteral("Проверьте имя пользователя и пароль");
    switch (domain) {
    case LoginDomain::go:
        return QStringLiteral(
            "Проверьте имя пользователя, пароль и домен. Если учетные данные корректны, но вы не можете "
            "авторизоваться, свяжитесь со службой ИТ-поддержки по телефону 8888, направьте сообщение в Dazez "
            "Notes на электронную почту 8888 или создайте обращение в службу поддержки (ЗЕТРА). При создании "
            "обращения в поле «ИТ сервис» необходимо указать ИС ЛУМО.");
    case LoginDomain::rf:
        return QStringLiteral(
            "Проверьте имя пользователя, пароль и домен. Если учетные данные корректны, но вы не можете "
            "авторизоваться, создайте обращение в службу поддержки (ЗЕТРА). При создании обращения в поле "
            "«ИТ "
            "сервис» необходимо указать ИС ЛУМО.");
    case LoginDomain::corvane:
        return QStringLiteral(
            "Проверьте имя пользователя, пароль и домен. Если учетные данные корректны, но вы не можете "
            "авторизоваться, свяжитесь со Службой ИТ-поддержки, отправив сообщение в Dazez Notes на "
            "электронную "
            "почту 8888, или создайте обращение в Службу поддержки (ЗЕТРА) на корпоративном портале.");
    }
    return {};
}

QString LoginDomainExt::errorMessageDetails(LoginDomain domain, const Settings& settings) {
    return errorMessageDetails(domain, settings.app());
}

QString fakeProdCorvaneValue() {
    // Built on a different word than value(), so either suffix can be configured without the
    // other.
    const QString word = TextsPreinstalled::corvaneDomain();
    if (word.isEmpty())
        return {};
    return QLatin1Char('@') + word + part("fakeProdCorvaneSuffix");
}

bool isCorvaneUpn(const std::optional<QString>& upn) {
    if (!upn)
        return false;
    const QString corvane = LoginDomainExt::value(LoginDomain::corvane);
    const QString fakeProd = fakeProdCorvaneValue();
    // The emptiness checks matter because contains() is true for an empty text: an unconfigured
    // suffix would make every login a Corvane one.
    return (!corvane.isEmpty() && upn->contains(corvane)) || (!fakeProd.isEmpty() && upn->contains(fakeProd));
}

} // namespace zanth
