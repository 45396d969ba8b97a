#pragma once

#include "http_types.h"

#include <QString>

#include <string_view>

namespace zanth::masking {

// One rule for every name a value travels under: a header, a query parameter, a form field, a JSON
// key. A name holding token, key, secret, auth, password, cookie, session or code, in any case,
// or the word pin ("pin", "PIN", "newPin", "pin_hash"; not "pinned" nor "typing"), names a secret.
bool isSecretName(std::u16string_view name);
bool isSecretName(std::string_view name);
inline bool isSecretName(const QString& name) {
    return isSecretName(std::u16string_view(reinterpret_cast<const char16_t*>(name.constData()),
                                            static_cast<std::size_t>(name.size())));
}

// A pair told by name, {"key": "PIN", "value": "…"} (or "name" for "key"): the value is a secret
// when the pair's name names one, judged by the one rule of names.
bool isPairNameName(std::string_view name);
bool isPairValueName(std::string_view name);
// Whether the object holds a "key" or "name" that names a secret.
bool namesSecretPair(const boost::json::object& object);
// Whether a member's value is a secret: its name is one, or it is the "value" of an object that
// namesSecretPair.
bool isSecretMember(std::string_view name, bool secretPair);

// "name=value" pairs inside any text (an address, a form, an error message quoting one) with a
// secret's name keep the name and lose the value.
QString maskPairsInText(const QString& text);

// Whether a JSON value holds a secret anywhere below it (a member isSecretMember), and the same
// value with each such secret replaced by "...".
bool hasSecret(const boost::json::value& value);
void maskJson(boost::json::value& value);

// "authorization" reads "Bearer ...", every other secret header "...".
void maskHeaders(HeaderList& headers);

// A copy for logs and reports. tokenEndpoint: the request goes to the token endpoint, whose
// bodies are secret whole when they cannot be read field by field.
HttpRequest maskedRequest(const HttpRequest& request, bool tokenEndpoint);
HttpRequest maskedRequest(const HttpRequest& request);

// The request's method, path, query and body as the 401 debug line prints them.
QString requestDebugText(const HttpRequest& request, bool withBody);

bool isTokenEndpoint(const QString& url);

} // namespace zanth::masking
