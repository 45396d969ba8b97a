#include "deployment.h"
#include "zanth_common/utils/json_parse.h"

#include "settings_log.h"
#include "string_to_base64.h"

#include <boost/json/parse.hpp>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace zanth {

namespace {

struct KnownValue {
    std::vector<const char*> path;
    bool base64 = false;
    bool origin = false;
    bool optional = false;    // has a built-in default, so its absence is not reported
    bool switchboard = false; // a phone number in the switchboard's form: 11 digits from 7
};

// Every value the program reads from the file; the file may hold more.
const std::vector<KnownValue>& knownValues() {
    static const std::vector<KnownValue> values = {
        {{"environments", "prod", "origin"}, true, true},
        {{"environments", "fakeProd", "origin"}, true, true},
        {{"environments", "dev", "origin"}, true, true},
        {{"environments", "mtest", "origin"}, false, true},
        {{"environments", "vesk", "origin"}, true, true},
        {{"environments", "veskProd", "origin"}, true, true},
        {{"environments", "custom", "origin"}, false, true},
        {{"environments", "prod", "clientSecret"}},
        {{"environments", "fakeProd", "clientSecret"}},
        {{"environments", "dev", "clientSecret"}},
        {{"veskClientSecret"}},
        // The sign-in realm of each environment and the Vesk client, where a stand differs.
        {{"environments", "prod", "realm"}, false, false, true},
        {{"environments", "fakeProd", "realm"}, false, false, true},
        {{"environments", "dev", "realm"}, false, false, true},
        {{"environments", "mtest", "realm"}, false, false, true},
        {{"environments", "vesk", "realm"}, false, false, true},
        {{"environments", "veskProd", "realm"}, false, false, true},
        {{"environments", "vesk", "clientId"}, false, false, true},
        {{"environments", "veskProd", "clientId"}, false, false, true},
        {{"mainClientId"}, true},
        {{"loginDomains", "goPrefix"}},
        {{"loginDomains", "goSuffix"}},
        {{"loginDomains", "rfPrefix"}},
        {{"loginDomains", "rfSuffix"}},
        {{"loginDomains", "corvaneSuffix"}},
        {{"loginDomains", "fakeProdCorvaneSuffix"}},
        {{"texts", "domain"}, true},
        {{"texts", "corvaneDomain"}, true},
        {{"texts", "androidBundleId"}, true},
        {{"texts", "insuarance"}, true},
        {{"texts", "urlForVcard"}, true},
        {{"texts", "organizationForVcard"}, true},
        {{"texts", "universityAppName"}, true},
        {{"texts", "yourIdeas"}, true},
        {{"texts", "cardNumber"}, true},
        {{"apps", "zanth", "title"}},
        {{"apps", "zanth", "webAddress"}},
        {{"apps", "zanth", "appName"}},
        {{"apps", "vesk", "title"}},
        {{"apps", "vesk", "webAddress"}},
        {{"apps", "vesk", "appName"}},
        {{"apps", "vesk", "packageId"}},
        {{"package", "name"}},
        {{"marketPlaceLogin"}, false, false, true},
        // The fixed intranet and insurer links; without them the links show and copy an empty address.
        {{"portals", "intranet"}, false, false, true},
        {{"portals", "learning"}, false, false, true},
        {{"portals", "serviceDesk"}, false, false, true},
        {{"portals", "insurerAccount"}, false, false, true},
        {{"basePhoneNumber"}, false, false, false, true},
        {{"network", "transferTimeoutMs"}, false, false, true},
        // The home page's channels (room ids) and the addresses its Vesk cards open.
        {{"knownChannels", "agrotechNews"}, false, false, true},
        {{"knownChannels", "sport"}, false, false, true},
        {{"knownChannels", "norvelRodnoe"}, false, false, true},
        {{"knownChannels", "norvelZaGorodom"}, false, false, true},
        {{"knownChannels", "weAreDigital"}, false, false, true},
        {{"knownChannels", "marketPlaceChannel"}, false, false, true},
        {{"knownChannels", "veskBestEmployers"}, false, false, true},
        {{"knownChannels", "veskBestInterships"}, false, false, true},
        {{"knownChannels", "veskCompetitions"}, false, false, true},
        {{"knownChannels", "veskCreativeProjects"}, false, false, true},
        {{"links", "studentPortal"}, false, true, true},
        {{"links", "recruiting"}, false, true, true},
        // The services tile of the travel service: its search page and the second line of its title.
        {{"links", "travel"}, false, false, true},
        {{"links", "travelTitle"}, false, false, true},
        // The second flavour's popular materials, opened outside the program.
        {{"veskPopularMaterials", "universityMap"}, false, false, true},
        {{"veskPopularMaterials", "campuses"}, false, false, true},
        {{"veskPopularMaterials", "freshmanMemo"}, false, false, true},
        {{"veskPopularMaterials", "adminContacts"}, false, false, true},
        {{"veskPopularMaterials", "university"}, false, false, true},
        // The two HR people the good deeds page names and opens by login.
        {{"goodDeedsHrContacts", "first", "name"}, false, false, true},
        {{"goodDeedsHrContacts", "first", "login"}, false, false, true},
        {{"goodDeedsHrContacts", "second", "name"}, false, false, true},
        {{"goodDeedsHrContacts", "second", "login"}, false, false, true},
        // The score motivation's support mailboxes, small business and retail.
        {{"scoreSupportMailboxes", "msb"}, false, false, true},
        {{"scoreSupportMailboxes", "retail"}, false, false, true},
        // The insurers of the personal insurance pages: the medical insurer's contacts and shop,
        // the group insurer's head of loss settlement; without them the contacts show empty.
        {{"insurers", "medical", "name"}, false, false, true},
        {{"insurers", "medical", "site"}, false, false, true},
        {{"insurers", "medical", "hotline"}, false, false, true},
        {{"insurers", "medical", "travelShop"}, false, false, true},
        {{"insurers", "medical", "representativeMail"}, false, false, true},
        {{"insurers", "medical", "secondRepresentativeMail"}, false, false, true},
        {{"insurers", "group", "headOfLossSettlement"}, false, false, true},
        {{"insurers", "group", "phone"}, false, false, true},
        {{"insurers", "group", "extension"}, false, false, true},
        {{"insurers", "group", "mail"}, false, false, true},
    };
    return values;
}

const boost::json::value* find(const boost::json::object& root, const std::vector<const char*>& path) {
    const boost::json::object* object = &root;
    const boost::json::value* found = nullptr;
    for (const char* key : path) {
        if (!object)
            return nullptr;
        found = object->if_contains(key);
        if (!found)
            return nullptr;
        object = found->if_object();
    }
    return found;
}

QString joined(const std::vector<const char*>& path) {
    QStringList parts;
    for (const char* key : path)
        parts << QString::fromLatin1(key);
    return parts.join('.');
}

bool isLoopbackHost(const QString& host) {
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") ||
           host == QLatin1String("localhost");
}

std::optional<Deployment>& currentSlot() {
    static std::optional<Deployment> slot;
    return slot;
}

std::atomic<quint64> currentRevision{1};

} // namespace

bool Deployment::isSwitchboardNumber(const QString& digits) {
    if (digits.size() != 11 || !digits.startsWith(QLatin1Char('7')))
        return false;
    return std::all_of(digits.cbegin(), digits.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

Deployment Deployment::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings).noquote() << "deployment file" << path << "cannot be read ("
                                        << file.errorString() << "): every deployment value is empty";
        return {};
    }
    // Read one byte past the limit, so a file that grows meanwhile is caught as well.
    const QByteArray text = file.read(kMaxFileBytes + 1);
    if (text.size() > kMaxFileBytes) {
        qCWarning(lcSettings).noquote() << "deployment file" << path << "is larger than" << kMaxFileBytes
                                        << "bytes: every deployment value is empty";
        return {};
    }
    return fromJson(text, path);
}

Deployment Deployment::fromJson(const QByteArray& text, const QString& sourceName) {
    boost::system::error_code error;
    boost::json::value parsed = zanth::json::parseText(std::string_view(text.constData(), text.size()), error);
    if (error || !parsed.is_object()) {
        qCWarning(lcSettings).noquote() << "deployment file" << sourceName << "is not a JSON object"
                                        << (error ? QString::fromStdString(error.message()) : QString())
                                        << ": every deployment value is empty";
        return {};
    }
    Deployment deployment(std::move(parsed.as_object()));
    deployment.check(sourceName);
    return deployment;
}

void Deployment::check(const QString& sourceName) const {
    QStringList missing;
    for (const KnownValue& known : knownValues()) {
        const boost::json::value* found = find(m_root, known.path);
        const QString name = joined(known.path);
        if (!found || !found->is_string()) {
            if (!known.optional || found)
                missing << name;
            continue;
        }
        const auto& raw = found->get_string();
        QString text = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
        if (known.base64 && !text.isEmpty()) {
            text = StringToBase64().decode(text);
            if (text.isEmpty()) {
                qCWarning(lcSettings).noquote() << "deployment file" << sourceName << ":" << name
                                                << "is not base64 of UTF-8 text; it is ignored";
                continue;
            }
        }
        if (known.switchboard && !isSwitchboardNumber(text.trimmed())) {
            qCWarning(lcSettings).noquote() << "deployment file" << sourceName << ":" << name
                                            << "is not 11 digits beginning with 7; it reads as empty";
            continue;
        }
        QString why;
        if (known.origin && !parseOrigin(text, &why)) {
            qCWarning(lcSettings).noquote() << "deployment file" << sourceName << ":" << name
                                            << "is rejected (" << why << "); that environment is absent";
        }
    }
    if (!missing.isEmpty()) {
        qCWarning(lcSettings).noquote() << "deployment file" << sourceName
                                        << "lacks these texts, which read as empty:" << missing.join(", ");
    }
}

const Deployment& Deployment::current() {
    auto& slot = currentSlot();
    if (!slot) {
        slot = fromFile(defaultPath());
        ++currentRevision;
    }
    return *slot;
}

void Deployment::setCurrent(Deployment deployment) {
    currentSlot() = std::move(deployment);
    ++currentRevision;
}

quint64 Deployment::revision() {
    return currentRevision.load(std::memory_order_relaxed);
}

QString Deployment::defaultPath() {
    const QString overridden = qEnvironmentVariable("LUMO_DEPLOYMENT_FILE");
    if (!overridden.isEmpty())
        return overridden;
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QStringLiteral(".");
    return programDir + QStringLiteral("/deployment.json");
}

QString Deployment::value(std::initializer_list<const char*> path) const {
    const boost::json::value* found = find(m_root, std::vector<const char*>(path));
    if (!found || !found->is_string())
        return {};
    const auto& raw = found->get_string();
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

QStringList Deployment::texts(std::initializer_list<const char*> path) const {
    QStringList result;
    const boost::json::value* found = find(m_root, std::vector<const char*>(path));
    if (!found || !found->is_array())
        return result;
    for (const boost::json::value& entry : found->get_array()) {
        if (entry.is_string())
            result << QString::fromUtf8(entry.get_string().data(), static_cast<qsizetype>(entry.get_string().size()));
    }
    return result;
}

bool Deployment::flag(std::initializer_list<const char*> path) const {
    const boost::json::value* found = find(m_root, std::vector<const char*>(path));
    return found && found->is_bool() && found->get_bool();
}

std::optional<Deployment::Origin> Deployment::parseOrigin(const QString& text, QString* why) {
    const auto fail = [why](const char* reason) -> std::optional<Origin> {
        if (why)
            *why = QString::fromLatin1(reason);
        return std::nullopt;
    };
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return fail("empty");
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return fail("not a URL");
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return fail("the scheme must be https");
    if (url.host().isEmpty())
        return fail("no host");
    if (!url.userInfo().isEmpty() || (!url.path().isEmpty() && url.path() != QLatin1String("/")) ||
        url.hasQuery() || url.hasFragment())
        return fail("an origin has no user, path, query or fragment");
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host()))
        return fail("http is accepted only for a loopback host (127.0.0.1, ::1, localhost)");
    Origin origin;
    origin.scheme = scheme;
    origin.host = url.host();
    origin.explicitPort = url.port() != -1;
    origin.port = origin.explicitPort ? url.port() : (scheme == QLatin1String("https") ? 443 : 80);
    return origin;
}

} // namespace zanth
