#pragma once

#include <boost/json/object.hpp>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace zanth {

// The values a deployment supplies (environment addresses, client ids and secrets, domain
// words, flavour texts, package identity), read from a JSON file beside the program. Texts
// kept base64-encoded in the file stay encoded here; their users decode them on every use.
class Deployment {
public:
    // An environment's origin: scheme, host and the port it is reached on.
    struct Origin {
        QString scheme;
        QString host;
        int port = -1;
        bool explicitPort = false;
    };

    // Nothing configured: every value is the empty text.
    Deployment() = default;

    // A deployment is a few kilobytes; anything over this is refused.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    // Never throws: a missing, broken or oversized file logs why and gives an empty deployment.
    static Deployment fromFile(const QString& path);
    static Deployment fromJson(const QByteArray& text, const QString& sourceName);

    // The deployment of this run, loaded from defaultPath() on first use.
    static const Deployment& current();
    static void setCurrent(Deployment deployment);
    // Moves whenever current() may give other values (the first load, each setCurrent): a
    // reader that keeps a value it read reads it again when this has moved.
    static quint64 revision();
    // $LUMO_DEPLOYMENT_FILE when set, else deployment.json in the program's folder.
    static QString defaultPath();

    // The text at a path of object keys; the empty text when missing or not a text.
    QString value(std::initializer_list<const char*> path) const;
    // The texts of a list at a path; entries that are not texts are left out.
    QStringList texts(std::initializer_list<const char*> path) const;
    // True only for a JSON true at the path.
    bool flag(std::initializer_list<const char*> path) const;
    bool isEmpty() const { return m_root.empty(); }

    // An origin is scheme "https" (or "http" on a loopback host), a host, an optional port and
    // nothing else; none otherwise, with the reason in `why`.
    static std::optional<Origin> parseOrigin(const QString& text, QString* why = nullptr);
    // "basePhoneNumber": 11 ASCII digits, the first a 7.
    static bool isSwitchboardNumber(const QString& digits);

private:
    explicit Deployment(boost::json::object root) : m_root(std::move(root)) {}
    void check(const QString& sourceName) const;

    boost::json::object m_root;
};

} // namespace zanth
