/*
 * Turns the text of a recurrence rule into an ICalRecurrenceRule, back into text, and into a
 * Russian phrase. Reading splits the text into key and value parts and fills the fields; writing
 * and wording then work from those fields alone, so the original order of the parts is not kept.
 * One table of frequency names serves both reading and writing. The phrase starts with the
 * interval, then adds months, weekdays and days of the month in that order.
 */
#include "ical_recurrence_rule.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"
#include "zanth_common/utils/ru_plural.h"

#include <QHash>

#include <array>
#include <cstdlib>

namespace zanth {

namespace {

const std::array<std::pair<ICalRecurrenceFrequency, QLatin1String>, 4> kRuleFrequencies = {{
    {ICalRecurrenceFrequency::daily, QLatin1String("DAILY")},
    {ICalRecurrenceFrequency::weekly, QLatin1String("WEEKLY")},
    {ICalRecurrenceFrequency::monthly, QLatin1String("MONTHLY")},
    {ICalRecurrenceFrequency::yearly, QLatin1String("YEARLY")},
}};

// Text that is no number gives none instead of an error, so a bad COUNT or INTERVAL leaves its
// field empty, while ruleIntegers throws for BYMONTH and BYMONTHDAY.
std::optional<qint64> ruleWholeNumber(const QString& value) {
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// One bad entry rejects the whole list, an empty entry included: "1,,3" throws at the second.
// Ranges are not checked here, so month 13 is kept and monthPrepositional has to deal with it.
QList<int> ruleIntegers(const QString& key, const QString& value) {
    QList<int> out;
    for (const QString& entry : value.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = entry.toInt(&ok);
        if (!ok)
            throw json::ReadError("the RRULE part " + key.toStdString() + " holds no whole number: " +
                                  entry.left(40).toStdString());
        out.append(n);
    }
    return out;
}

// 20240131T235959Z, 20240131T235959 (local), 20240131 or an extended ISO-8601 text.
// The digits of text[from, from + count) as a number; -1 when any is no digit.
int ruleDigits(const QString& text, qsizetype from, qsizetype count) {
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        // isDigit also accepts digits of other scripts, whose code minus '0' would be a wrong
        // number; the second test leaves only 0 to 9.
        if (!c.isDigit() || c.unicode() > '9')
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// For "20240131T235959Z" the Z is cut, the parts are read as numbers, and 23:59:59 UTC becomes
// 02:59:59 on 1 February in a zone three hours ahead. Without the Z the same digits are local
// time.
std::optional<QDateTime> parseRuleUntil(const QString& value) {
    const bool utc = value.endsWith(QLatin1Char('Z'));
    const QString body = utc ? value.chopped(1) : value;
    // The basic forms by hand: a format parser for every series of a month's reply is dear.
    QDateTime parsed;
    // Only the length and the T are tested here; wrong characters show up as -1 from ruleDigits,
    // which leaves the date or time invalid and leads to the fallback below. The eight-character
    // form means midnight at the start of that day.
    if ((body.size() == 15 && body.at(8) == QLatin1Char('T')) || body.size() == 8) {
        const int year = ruleDigits(body, 0, 4);
        // A year that is no four digits (-1) would be a valid year before the era.
        const QDate date(year > 0 ? year : 0, ruleDigits(body, 4, 2), ruleDigits(body, 6, 2));
        const QTime time = body.size() == 8 ? QTime(0, 0)
                                            : QTime(ruleDigits(body, 9, 2), ruleDigits(body, 11, 2), ruleDigits(body, 13, 2));
        if (date.isValid() && time.isValid())
            parsed = QDateTime(date, time, Qt::LocalTime);
    }
    if (!parsed.isValid())
        return dates::str2DateTimeLocalNullable(value);
    // parsed is labelled as local time, so its date and clock time are first put into a new UTC
    // value; only then does toLocalTime shift the hours.
    if (utc)
        return QDateTime(parsed.date(), parsed.time(), Qt::UTC).toLocalTime();
    return QDateTime(parsed.date(), parsed.time(), Qt::LocalTime);
}

QString joinRuleNumbers(const QList<int>& list) {
    QStringList texts;
    for (int n : list)
        texts << QString::number(n);
    return texts.join(QLatin1Char(','));
}

// The number and the form are joined with no space between them, so one, few and many must start
// with a space; fixed is a complete phrase and stands alone.
QString everyIntervalText(qint64 n, const char* fixed, const char* one, const char* few, const char* many) {
    // Only an interval of exactly one is "каждый"; 21 is "раз в 21 месяц".
    if (n == 1)
        return QString::fromUtf8(fixed);
    return QStringLiteral("Раз в ") + QString::number(n) +
           plural::ruPluralForm(n, QString::fromUtf8(one), QString::fromUtf8(few), QString::fromUtf8(many),
                                QString::fromUtf8(many));
}

QString monthPrepositional(int month) {
    static const char* const names[] = {"Январе", "Феврале", "Марте",    "Апреле",  "Мае",    "Июне",
                                        "Июле",   "Августе", "Сентябре", "Октябре", "Ноябре", "Декабре"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf8(names[month - 1]);
}

// The table has six keys for each day: the bare code, the ordinals 1 to 4, and -1. "3WE" gives
// "3-ю среду" and "-1SU" gives "последнее воскресенье"; a code without a key, such as "5MO" or
// "-2MO", gives an empty text.
QString weekdayWords(const QString& code) {
    static const QHash<QString, QString> table = [] {
        const char* const pairs[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
        const char* const plain[] = {"Понедельник", "Вторник", "Среду",      "Четверг",
                                     "Пятницу",     "Субботу", "Воскресенье"};
        // Feminine (среда, пятница, суббота) and neuter (воскресенье) days take their own endings.
        const char* const endings[] = {"-й", "-й", "-ю", "-й", "-ю", "-ю", "-е"};
        const char* const last[] = {"последний понедельник", "последний вторник",   "последнюю среду",
                                    "последний четверг",     "последнюю пятницу",   "последнюю субботу",
                                    "последнее воскресенье"};
        const char* const lowerPlain[] = {"понедельник", "вторник", "среду",      "четверг",
                                          "пятницу",     "субботу", "воскресенье"};
        QHash<QString, QString> t;
        for (int d = 0; d < 7; ++d) {
            const QString pair = QLatin1String(pairs[d]);
            t.insert(pair, QString::fromUtf8(plain[d]));
            for (int ordinal = 1; ordinal <= 4; ++ordinal) {
                // A d of 1 is Tuesday: "2TU" is written "2-ой вторник", while the other ordinals
                // of that day keep "-й".
                const QString ending = (ordinal == 2 && d == 1) ? QStringLiteral("-ой") : QString::fromUtf8(endings[d]);
                t.insert(QString::number(ordinal) + pair,
                         QString::number(ordinal) + ending + QLatin1Char(' ') + QString::fromUtf8(lowerPlain[d]));
            }
            t.insert(QStringLiteral("-1") + pair, QString::fromUtf8(last[d]));
        }
        return t;
    }();
    return table.value(code);
}

// The days fall into three groups: a counts from the start of the month, c holds -1 and -2, which
// have words of their own, and b holds the remaining negative days, shown as numbers.
QString monthDayPiece(const QList<int>& days) {
    QStringList a;
    QStringList b;
    QStringList c;
    for (int n : days) {
        if (n >= 0)
            a << QString::number(n);
        else if (n == -1 || n == -2)
            c << dayFromEndOfMonthFormatting(n);
        else
            b << dayFromEndOfMonthFormatting(n);
    }
    QString piece;
    QString separator;
    if (!a.isEmpty()) {
        piece = QLatin1Char(' ') + listDaysOrMonth2String(a) + QStringLiteral(" числа");
        const qsizetype fromEnd = b.size() + c.size();
        // The joint depends on how many days from the end follow. {10, -1} gives " 10 числа и
        // последний день"; {5, -1, -3} has two, so a comma is used and "и" is left for the list
        // itself: " 5 числа, последний и 3 день с конца месяца".
        separator = fromEnd == 0 ? QString() : fromEnd == 1 ? QStringLiteral(" и") : QStringLiteral(",");
    }
    if (!b.isEmpty() && !c.isEmpty())
        piece += separator + QLatin1Char(' ') + listDaysOrMonth2String(c + b) + QStringLiteral(" день с конца месяца");
    else if (!c.isEmpty())
        piece += separator + QLatin1Char(' ') + listDaysOrMonth2String(c) + QStringLiteral(" день");
    else if (!b.isEmpty())
        piece += separator + QLatin1Char(' ') + listDaysOrMonth2String(b) + QStringLiteral(" день с конца месяца");
    return piece;
}

} // namespace

// Keys are matched with exact case, and a repeated key replaces the earlier value.
// "FREQ=MONTHLY;BYDAY=1FR" sets two fields, from which humanFullFormat makes "Каждый месяц в 1-ю
// пятницу".
ICalRecurrenceRule ICalRecurrenceRule::fromJson(const QString& text) {
    ICalRecurrenceRule rule;
    QString frequency;
    std::optional<QString> until;
    for (const QString& part : text.split(QLatin1Char(';'))) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? part : part.left(eq);
        static const QStringList known = {
            QStringLiteral("FREQ"),   QStringLiteral("RRULE:FREQ"), QStringLiteral("COUNT"),
            QStringLiteral("INTERVAL"), QStringLiteral("UNTIL"),    QStringLiteral("BYDAY"),
            QStringLiteral("WKST"),   QStringLiteral("BYMONTH"),    QStringLiteral("BYMONTHDAY")};
        // The test for a known key comes before the test for "=", so a trailing ";" or an unknown
        // part without a value is passed over and does not throw.
        if (!known.contains(key))
            continue;
        if (eq < 0)
            throw json::ReadError("the RRULE part " + key.toStdString() + " has no value");
        const QString value = part.mid(eq + 1);
        if (key == QLatin1String("FREQ") || key == QLatin1String("RRULE:FREQ"))
            frequency = value;
        else if (key == QLatin1String("COUNT"))
            rule.count = ruleWholeNumber(value);
        else if (key == QLatin1String("INTERVAL"))
            rule.interval = ruleWholeNumber(value);
        else if (key == QLatin1String("UNTIL"))
            until = value;
        else if (key == QLatin1String("BYDAY"))
            rule.byDay = value.split(QLatin1Char(','));
        else if (key == QLatin1String("WKST"))
            rule.wkst = value.split(QLatin1Char(','));
        else if (key == QLatin1String("BYMONTH"))
            rule.byMonth = ruleIntegers(key, value);
        else
            rule.byMonthDay = ruleIntegers(key, value);
    }
    // A frequency name that has no row leaves the rule at never, while the other fields keep what
    // was read.
    for (const auto& [value, name] : kRuleFrequencies) {
        if (frequency == name)
            rule.frequency = value;
    }
    if (until)
        rule.untilDate = parseRuleUntil(*until);
    return rule;
}

// Fields are written in a fixed order with FREQ first, and empty ones are left out. A count or
// interval of zero or less is left out too, so it does not come back on the next read.
QString ICalRecurrenceRule::toJson() const {
    QString name;
    for (const auto& [value, text] : kRuleFrequencies) {
        if (frequency == value)
            name = text;
    }
    if (name.isEmpty())
        return {};
    QString out = QStringLiteral("FREQ=") + name;
    if (interval && *interval > 0)
        out += QStringLiteral(";INTERVAL=") + QString::number(*interval);
    if (!byMonth.isEmpty())
        out += QStringLiteral(";BYMONTH=") + joinRuleNumbers(byMonth);
    if (!byDay.isEmpty())
        out += QStringLiteral(";BYDAY=") + byDay.join(QLatin1Char(','));
    if (!byMonthDay.isEmpty())
        out += QStringLiteral(";BYMONTHDAY=") + joinRuleNumbers(byMonthDay);
    if (count && *count > 0)
        out += QStringLiteral(";COUNT=") + QString::number(*count);
    // The end is written as UTC with a Z, so parseRuleUntil finds the same instant again. A
    // date-only "20240131" read in a zone three hours ahead comes out as "20240130T210000Z".
    if (untilDate)
        out += QStringLiteral(";UNTIL=") +
               untilDate->toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss")) + QLatin1Char('Z');
    if (!wkst.isEmpty())
        out += QStringLiteral(";WKST=") + wkst.join(QLatin1Char(','));
    return out;
}

// The end of the series is not worded: count, untilDate and wkst do not appear in the text. The
// value never returns at once and ignores the day and month lists.
QString ICalRecurrenceRule::humanFullFormat() const {
    QString text;
    switch (frequency) {
    case ICalRecurrenceFrequency::never:
        return QStringLiteral("Никогда");
    case ICalRecurrenceFrequency::daily:
        text = interval ? pluralICalEveryDayFormatting(*interval) : QStringLiteral("Каждый день");
        break;
    case ICalRecurrenceFrequency::weekly:
        text = interval ? pluralICalEveryWeekFormatting(*interval) : QStringLiteral("Каждую неделю");
        break;
    case ICalRecurrenceFrequency::monthly:
        text = interval ? pluralICalEveryMonthlyFormatting(*interval) : QStringLiteral("Каждый месяц");
        break;
    case ICalRecurrenceFrequency::yearly:
        text = interval ? pluralICalEveryYearlyFormatting(*interval) : QStringLiteral("Каждый год");
        break;
    }
    if (!byMonth.isEmpty()) {
        QStringList months;
        for (int month : byMonth)
            months << monthPrepositional(month);
        text += QStringLiteral(" в ") + listDaysOrMonth2String(months).toLower();
    }
    if (!byDay.isEmpty()) {
        QStringList days;
        for (const QString& code : byDay)
            days << weekdayWords(code);
        // The preposition looks at the first code only. "во" goes with "вторник", while "1TU"
        // starts with a number and keeps "в".
        text += (byDay.first() == QLatin1String("TU") ? QStringLiteral(" во ") : QStringLiteral(" в ")) +
                listDaysOrMonth2String(days).toLower();
    }
    if (!byMonthDay.isEmpty())
        text += monthDayPiece(byMonthDay);
    return text;
}

QString pluralICalRepeatFormatting(qint64 count) {
    // After "для": one takes the genitive singular (для 21 повтора), the rest the plural.
    return QString::number(count) +
           plural::ruPluralForm(count, QStringLiteral(" повтора"), QStringLiteral(" повторов"),
                                QStringLiteral(" повторов"), QStringLiteral(" повторов"));
}

QString pluralICalEveryDayFormatting(qint64 n) {
    return everyIntervalText(n, "Каждый день", " день", " дня", " дней");
}

QString pluralICalEveryWeekFormatting(qint64 n) {
    return everyIntervalText(n, "Каждую неделю", " неделю", " недели", " недель");
}

QString pluralICalEveryMonthlyFormatting(qint64 n) {
    return everyIntervalText(n, "Каждый месяц", " месяц", " месяца", " месяцев");
}

QString pluralICalEveryYearlyFormatting(qint64 n) {
    return everyIntervalText(n, "Каждый год", " год", " года", " лет");
}

QString listDaysOrMonth2String(const QStringList& list) {
    const qsizetype n = list.size();
    if (n == 1)
        return list.first();
    QString out;
    for (qsizetype i = 0; i < n; ++i) {
        if (list.at(i).isEmpty())
            continue;
        out += list.at(i);
        if (i == n - 2)
            out += QStringLiteral(" и ");
        else if (list.at(i) != list.last())
            out += QStringLiteral(", ");
    }
    return out;
}

QString dayFromEndOfMonthFormatting(int n) {
    if (n == -1)
        return QStringLiteral("последний");
    if (n == -2)
        return QStringLiteral("предпоследний");
    return QString::number(std::abs(n));
}

} // namespace zanth
