#include "phone.h"

#include <QHashFunctions>
#include <QRegularExpression>

namespace zanth {

namespace {

// \z rather than $: "$" would also match before a final line break.
const QRegularExpression& pattern() {
    static const QRegularExpression re(
        QStringLiteral(
            R"(^\+?([7,8])+[\s-]?[(]?([0-9]{3})[)]?[\s-]?([0-9]{3})[\s-]?([0-9]{2})[\s-]?([0-9]{2})\z)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

} // namespace

Phone::Phone(const std::optional<QString>& text) {
    if (!text)
        return;
    QString value = *text;
    const QRegularExpressionMatch match = pattern().match(*text);
    if (match.hasMatch() && match.capturedLength(0) == text->size()) {
        value.clear();
        for (int group = 1; group <= 5; ++group)
            value += match.captured(group);
    }
    if (value.startsWith(QLatin1Char('8')))
        value[0] = QLatin1Char('7');
    m_phone = value;
}

std::optional<Phone> Phone::fromJson(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    return Phone(text);
}

bool Phone::isValid() const {
    return pattern().match(m_phone.value_or(QString())).hasMatch();
}

QString Phone::format() const {
    if (!isValid())
        return QStringLiteral("-");
    QString out = QStringLiteral("+# (###) ###-##-##");
    const QString digits = m_phone.value_or(QString());
    qsizetype next = 0;
    for (qsizetype i = 0; i < out.size() && next < digits.size(); ++i) {
        if (out.at(i) == QLatin1Char('#'))
            out[i] = digits.at(next++);
    }
    return out;
}

size_t qHash(const Phone& phone, size_t seed) {
    return qHash(phone.phone().value_or(QString()), seed);
}

} // namespace zanth
