#include "secret_masking.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace zanth::masking {

namespace {

const QString kMasked = QStringLiteral("...");
const QString kMaskedBearer = QStringLiteral("Bearer ...");

constexpr std::array<std::string_view, 8> kSecretWords = {"token",    "key",    "secret",  "auth",
                                                          "password", "cookie", "session", "code"};

// ASCII names (all but broken ones) are read once, each word looked for where its own first letter
// stands; the words are letters only, so a character is a word's letter in either case exactly when
// it is that letter once its case bit is set.
template <typename Char> bool asciiHoldsSecretWord(std::basic_string_view<Char> text) {
    const auto wordAt = [&](std::size_t at, std::string_view word) {
        if (at + word.size() > text.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (static_cast<char16_t>(text[at + i] | 0x20) != static_cast<char16_t>(word[i]))
                return false;
        }
        return true;
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto letter = static_cast<char16_t>(text[at] | 0x20);
        for (std::string_view word : kSecretWords) {
            if (letter == static_cast<char16_t>(word.front()) && wordAt(at, word))
                return true;
        }
    }
    return false;
}

// Beyond ASCII, Unicode case folding decides, as for any other text ("ſ" is an "s", "K" a "k").
bool foldedHoldsSecretWord(const QString& text) {
    return std::any_of(kSecretWords.begin(), kSecretWords.end(), [&](std::string_view word) {
        return text.contains(QLatin1StringView(word.data(), static_cast<qsizetype>(word.size())),
                             Qt::CaseInsensitive);
    });
}

// "pin" is a word of its own, not any three letters: "pin", "PIN", "newPin", "pin_hash" and
// "user.pin" name a PIN; "pinned", "spin" and "typing" do not. A word starts at the name's start,
// after a character that is no letter, or at a capital after a small letter; it ends at the
// name's end, before a character that is no letter, or before a capital.
template <typename Char> bool holdsPinWord(std::basic_string_view<Char> text) {
    const auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const auto upper = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
    for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
        const auto c0 = static_cast<char16_t>(text[at]);
        const auto c1 = static_cast<char16_t>(text[at + 1]);
        const auto c2 = static_cast<char16_t>(text[at + 2]);
        if ((c0 | 0x20) != u'p' || (c1 | 0x20) != u'i' || (c2 | 0x20) != u'n')
            continue;
        const bool allCaps = upper(c0) && upper(c1) && upper(c2);
        bool starts = at == 0;
        if (!starts) {
            const auto before = static_cast<char16_t>(text[at - 1]);
            starts = !letter(before) || (upper(c0) && !upper(before));
        }
        bool ends = at + 3 == text.size();
        if (!ends) {
            const auto after = static_cast<char16_t>(text[at + 3]);
            ends = !letter(after) || (upper(after) && !allCaps);
        }
        if (starts && ends)
            return true;
    }
    return false;
}

bool sameAsciiWord(std::string_view text, std::string_view word) {
    return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? char(a | 0x20) : a) == b;
           });
}

} // namespace

bool isPairValueName(std::string_view name) {
    return sameAsciiWord(name, "value");
}

bool isPairNameName(std::string_view name) {
    return sameAsciiWord(name, "key") || sameAsciiWord(name, "name");
}

bool namesSecretPair(const boost::json::object& object) {
    for (const auto& [key, inner] : object) {
        if (isPairNameName(std::string_view(key)) && inner.is_string() &&
            isSecretName(std::string_view(inner.get_string())))
            return true;
    }
    return false;
}

bool isSecretMember(std::string_view name, bool secretPair) {
    return isSecretName(name) || (secretPair && isPairValueName(name));
}

bool isSecretName(std::u16string_view name) {
    if (std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; }))
        return asciiHoldsSecretWord(name) || holdsPinWord(name);
    return foldedHoldsSecretWord(QString::fromRawData(reinterpret_cast<const QChar*>(name.data()),
                                                      static_cast<qsizetype>(name.size()))) ||
           holdsPinWord(name);
}

bool isSecretName(std::string_view name) {
    if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return asciiHoldsSecretWord(name) || holdsPinWord(name);
    return foldedHoldsSecretWord(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))) ||
           holdsPinWord(name);
}

QString maskPairsInText(const QString& text) {
    // Every pair, its name judged by the one rule of names.
    static const QRegularExpression pair(QStringLiteral(R"((?:^|[?&;\s])([\w.\-]+)=([^&#\s"']+))"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    if (!text.contains(QLatin1Char('=')))
        return text;
    QString masked;
    qsizetype done = 0;
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!isSecretName(match.captured(1)))
            continue;
        masked += QStringView(text).mid(done, match.capturedStart(2) - done);
        masked += kMasked;
        done = match.capturedEnd(2);
    }
    if (done == 0)
        return text;
    masked += QStringView(text).mid(done);
    return masked;
}

bool hasSecret(const boost::json::value& value) {
    if (const auto* object = value.if_object()) {
        const bool secretPair = namesSecretPair(*object);
        for (const auto& [key, inner] : *object) {
            if ((isSecretMember(std::string_view(key), secretPair) && !inner.is_null()) || hasSecret(inner))
                return true;
        }
    } else if (const auto* array = value.if_array()) {
        for (const auto& inner : *array) {
            if (hasSecret(inner))
                return true;
        }
    }
    return false;
}

void maskJson(boost::json::value& value) {
    if (auto* object = value.if_object()) {
        // Judged before anything is masked: the pair's name goes too ("key" is a secret's name).
        const bool secretPair = namesSecretPair(*object);
        for (auto& [key, inner] : *object) {
            if (isSecretMember(std::string_view(key), secretPair) && !inner.is_null())
                inner = "...";
            else
                maskJson(inner);
        }
    } else if (auto* array = value.if_array()) {
        for (auto& inner : *array)
            maskJson(inner);
    }
}

void maskHeaders(HeaderList& headers) {
    // Read through a const view: a list with nothing to mask (most replies') stays shared.
    const HeaderList& names = headers;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i).first;
        if (!isSecretName(name))
            continue;
        headers[i].second =
            name.compare(QLatin1String("authorization"), Qt::CaseInsensitive) == 0 ? kMaskedBearer : kMasked;
    }
}

HttpRequest maskedRequest(const HttpRequest& request) {
    return maskedRequest(request, isTokenEndpoint(request.url));
}

HttpRequest maskedRequest(const HttpRequest& request, bool tokenEndpoint) {
    HttpRequest masked = request;
    masked.onReceiveProgress = nullptr;
    maskHeaders(masked.headers);
    masked.url = maskPairsInText(request.url);
    for (auto& [name, value] : masked.queryParameters) {
        if (isSecretName(name))
            value = kMasked;
    }
    if (masked.form) {
        for (auto& field : *masked.form) {
            if (isSecretName(field.name))
                field.value = kMasked;
        }
    }
    if (masked.multipart) {
        for (auto& part : masked.multipart->parts) {
            if (!part.isFile() && isSecretName(part.name))
                part.value = kMasked;
        }
    }
    if (masked.json && hasSecret(*masked.json))
        maskJson(*masked.json);
    if (masked.raw) {
        if (auto parsed = json::parse(*masked.raw)) {
            maskJson(*parsed);
            masked.json = std::move(parsed);
            masked.raw.reset();
        } else if (tokenEndpoint) {
            masked.raw = kMasked.toUtf8();
        } else {
            masked.raw = maskPairsInText(QString::fromUtf8(*masked.raw)).toUtf8();
        }
    }
    return masked;
}

QString requestDebugText(const HttpRequest& request, bool withBody) {
    const HttpRequest masked = maskedRequest(request);
    QString line = QString::fromUtf8(masked.method) + QStringLiteral(": ") + masked.url +
                   QStringLiteral("\nQuery params: ") + masked.fullUrl().section(QLatin1Char('?'), 1);
    if (withBody)
        line += QStringLiteral("\nBody: ") + masked.bodyText();
    return line;
}

bool isTokenEndpoint(const QString& url) {
    // Asked for every exchange logged: a plain search for the first character beats Qt's.
    const std::u16string_view text(reinterpret_cast<const char16_t*>(url.constData()),
                                   static_cast<std::size_t>(url.size()));
    return text.find(u"openid-connect/token") != std::u16string_view::npos;
}

} // namespace zanth::masking
