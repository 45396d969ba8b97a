/*
 * Picks the Russian plural category of a number and the matching word form. Both ruPlural
 * overloads ask ICU's rules and turn its keyword into the enum; if the rules could not be loaded
 * they fall back to byRule. ruPluralForm builds on the whole-number overload.
 */
#include "ru_plural.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <memory>
#include <string>

namespace zanth::plural {

namespace {

const icu::PluralRules* rules() {
    // Built once, on first use; a failed load is remembered as null and not tried again.
    static const std::unique_ptr<icu::PluralRules> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::PluralRules> r(icu::PluralRules::forLocale(icu::Locale("ru"), status));
        if (U_FAILURE(status))
            r.reset();
        return r;
    }();
    return instance.get();
}

RuPlural fromKeyword(const icu::UnicodeString& keyword) {
    std::string text;
    keyword.toUTF8String(text);
    if (text == "one")
        return RuPlural::one;
    if (text == "few")
        return RuPlural::few;
    if (text == "many")
        return RuPlural::many;
    return RuPlural::other;
}

// The CLDR rule itself, used when the ICU data cannot be loaded.
RuPlural byRule(qint64 n) {
    const qint64 abs = n < 0 ? -n : n;
    // The last two digits set the teens apart: 21 is "one" but 11 is "many", 22 is "few" but 12 is
    // "many". What remains, such as 5, 10 or 25, is "many".
    const qint64 mod10 = abs % 10;
    const qint64 mod100 = abs % 100;
    if (mod10 == 1 && mod100 != 11)
        return RuPlural::one;
    if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14))
        return RuPlural::few;
    return RuPlural::many;
}

} // namespace

RuPlural ruPlural(qint64 n) {
    const icu::PluralRules* r = rules();
    if (!r)
        return byRule(n);
    return fromKeyword(r->select(static_cast<double>(n)));
}

RuPlural ruPlural(double n) {
    const icu::PluralRules* r = rules();
    // The cast drops the fraction, so 1.5 turns into 1, differs and is "other"; 2.0 survives and
    // is "few".
    if (!r)
        return n == static_cast<double>(static_cast<qint64>(n)) ? byRule(static_cast<qint64>(n))
                                                                : RuPlural::other;
    return fromKeyword(r->select(n));
}

QString ruPluralForm(qint64 n, const QString& one, const QString& few, const QString& many,
                     const QString& other) {
    switch (ruPlural(n)) {
    case RuPlural::one:
        return one;
    case RuPlural::few:
        return few;
    case RuPlural::many:
        return many;
    case RuPlural::other:
        break;
    }
    return other;
}

} // namespace zanth::plural
