/*
 * Reads and writes the wallet, its statistics and its operations as JSON, and works out what a
 * list of operations shows: title, picture, signed amount and day headers. An operation's type
 * decides where those come from: incoming types look at the task execution, the others at the
 * order, and the operation's own title and award fill in for some gaps. groupByDay takes the
 * operations once they are read and puts headers among them, using the same struct with another
 * kind.
 */
#include "wallet_models.h"

#include "zanth_common/utils/clock.h"

#include <QSet>
#include <QTimeZone>

namespace zanth::motivation {

namespace {

struct TypeRow {
    MotivationWalletTransactionType value;
    const char* code;
    const char* label;
    QRgb color;
};

// The position of the last row matters: rowOf falls back to it by index, so a row added or moved
// here means checking that index too.
const TypeRow kTypes[] = {
    {MotivationWalletTransactionType::writtenOff, "WRITE_OFF", "Списано", 0xFFFFCB05},
    {MotivationWalletTransactionType::writtenOffCanceled, "WRITE_OFF_CANCELLATION", "Отмена списания", 0xFFF23030},
    {MotivationWalletTransactionType::addCanceled, "ADD_CANCELLATION", "Отмена начисления", 0xFFF23030},
    {MotivationWalletTransactionType::added, "ADDED", "Начислено", 0xFF4781D9},
};

const TypeRow& rowOf(MotivationWalletTransactionType type) {
    for (const TypeRow& row : kTypes)
        if (row.value == type)
            return row;
    // Index 3 is the added row, the same type that transactionTypeFromCode falls back to.
    return kTypes[3];
}

// Splits the types in two for title(), image() and amountAsString(): true leads them to the task
// execution and a plus sign, false to the order and a minus sign.
bool isIncoming(MotivationWalletTransactionType type) {
    return type == MotivationWalletTransactionType::added || type == MotivationWalletTransactionType::addCanceled;
}

} // namespace

QString transactionTypeCode(MotivationWalletTransactionType type) {
    return QString::fromLatin1(rowOf(type).code);
}

QString transactionTypeLabel(MotivationWalletTransactionType type) {
    return QString::fromUtf8(rowOf(type).label);
}

QRgb transactionTypeColor(MotivationWalletTransactionType type) {
    return rowOf(type).color;
}

// Unlike order statuses, an unknown code does not throw, so one operation of an unfamiliar type
// does not make the whole history unreadable.
MotivationWalletTransactionType transactionTypeFromCode(const QString& code) {
    for (const TypeRow& row : kTypes)
        if (code == QLatin1String(row.code))
            return row.value;
    return MotivationWalletTransactionType::added;
}

MotivationWallet MotivationWallet::fromJson(const boost::json::object& o) {
    // Checked first because the read below defaults to 0, which would pass a wallet without an id
    // off as wallet 0.
    if (json::isAbsent(o.if_contains("id")))
        throw json::ReadError("a wallet without \"id\"");
    MotivationWallet w;
    w.id = json::integer(o, "id", 0);
    w.owner = detail::user(o, "owner");
    w.createDate = detail::localDate(o, "createDate");
    w.totalEarned = json::integer(o, "totalEarned", 0);
    w.totalAvailable = json::integer(o, "totalAvailable", 0);
    return w;
}

boost::json::object MotivationWallet::toJson() const {
    boost::json::object o{{"id", id}};
    if (owner)
        o["owner"] = owner->toJson();
    detail::putDate(o, "createDate", createDate);
    o["totalEarned"] = totalEarned;
    o["totalAvailable"] = totalAvailable;
    return o;
}

MotivationWalletStatistic MotivationWalletStatistic::fromJson(const boost::json::object& o) {
    MotivationWalletStatistic s;
    s.incomeAmount = json::integer(o, "incomeAmount", 0);
    s.spendingAmount = json::integer(o, "spendingAmount", 0);
    // Shown as absolute values: the one number without a positive counterpart is refused.
    if (s.spendingAmount == INT64_MIN || s.incomeAmount == INT64_MIN)
        throw json::ReadError("an amount beyond the whole numbers shown");
    return s;
}

boost::json::object MotivationWalletStatistic::toJson() const {
    return {{"incomeAmount", incomeAmount}, {"spendingAmount", spendingAmount}};
}

// A spending of -150 comes out as 150, and the income is passed on as it is. Negating INT64_MIN
// would overflow; fromJson refuses that value, but code that fills the struct itself must keep it
// out too.
MotivationWalletStats MotivationWalletStatistic::asMap() const {
    return {{MotivationWalletTransactionType::added, incomeAmount},
            {MotivationWalletTransactionType::writtenOff, spendingAmount < 0 ? -spendingAmount : spendingAmount}};
}

MotivationWalletTransaction MotivationWalletTransaction::fromJson(const boost::json::object& o) {
    if (json::isAbsent(o.if_contains("id")))
        throw json::ReadError("an operation without \"id\"");
    MotivationWalletTransaction t;
    t.id = json::integer(o, "id", 0);
    t.historyType = transactionTypeFromCode(json::string(o, "historyType"));
    // The record is const and shared, so copies of the operation point to the same one and none of
    // them can change it.
    if (const boost::json::object* execution = json::optionalObject(o, "taskExecution"))
        t.taskExecution = std::make_shared<const MotivationTaskExecution>(MotivationTaskExecution::fromJson(*execution));
    if (const boost::json::object* order = json::optionalObject(o, "order"))
        t.order = std::make_shared<const MotivationOrder>(MotivationOrder::fromJson(*order));
    t.date = detail::localDate(o, "date");
    t.badge = detail::badge(o, "badge");
    // An absent award stays unset rather than 0, which lets amountAsString() tell an unknown
    // amount from a zero one.
    if (!json::isAbsent(o.if_contains("award")))
        t.award = json::integer(o, "award", 0);
    t.rawTitle = json::optionalString(o, "title");
    return t;
}

// The day's milliseconds since the epoch serve as the id, so headers of different days differ. The
// other fields keep their defaults, including the type added, so check isHeader() before treating
// an entry as an operation.
MotivationWalletTransaction MotivationWalletTransaction::dayHeader(const QDateTime& day) {
    MotivationWalletTransaction t;
    t.kind = Kind::dayHeader;
    t.id = day.toMSecsSinceEpoch();
    t.date = day;
    return t;
}

// The kind is not written, and fromJson leaves it at operation, so a header does not come back as
// a header.
boost::json::object MotivationWalletTransaction::toJson() const {
    boost::json::object o{{"id", id}};
    if (award)
        o["award"] = *award;
    detail::putText(o, "title", rawTitle);
    if (taskExecution)
        o["taskExecution"] = taskExecution->toJson();
    if (order)
        o["order"] = order->toJson();
    o["historyType"] = json::fromQString(transactionTypeCode(historyType));
    detail::putDate(o, "date", date);
    if (badge)
        o["badge"] = badge->toJson();
    return o;
}

QString MotivationWalletTransaction::title() const {
    QString text;
    if (isIncoming(historyType)) {
        // The task goes before the campaign. When the task is there but its title is empty, the
        // campaign is not tried and the raw title below is used.
        if (taskExecution && taskExecution->task)
            text = taskExecution->task->title;
        else if (taskExecution && taskExecution->campaign)
            text = taskExecution->campaign->title;
    } else if (order) {
        text = order->product.name;
    }
    // Catches both a missing record and one with an empty name; without a raw title either, the
    // result is an empty string.
    if (text.isEmpty())
        text = rawTitle.value_or(QString());
    return text;
}

// Follows the same choice of record as title(): the task before the campaign for incoming types,
// the order's product for the others.
std::optional<StorageFile> MotivationWalletTransaction::image() const {
    if (isIncoming(historyType)) {
        if (!taskExecution)
            return std::nullopt;
        if (taskExecution->task)
            return taskExecution->task->firstImage();
        return taskExecution->campaign ? taskExecution->campaign->firstImage() : std::nullopt;
    }
    return order ? order->product.firstImage() : std::nullopt;
}

// A linked record wins over the award: an execution credited with 50 points gives "+50" even if
// the award says 70. The award counts just when the record is missing.
QString MotivationWalletTransaction::amountAsString() const {
    std::optional<std::int64_t> amount;
    QString sign;
    if (isIncoming(historyType)) {
        sign = QStringLiteral("+");
        amount = taskExecution ? std::optional<std::int64_t>(taskExecution->creditedPoints) : award;
    } else {
        sign = QStringLiteral("-");
        amount = order ? std::optional<std::int64_t>(order->product.price) : award;
    }
    return amount ? sign + QString::number(*amount) : sign;
}

bool MotivationWalletTransaction::operator==(const MotivationWalletTransaction& other) const {
    // Equal pointers, two nulls included, match at once; otherwise both must be set and their
    // contents equal. Operations parsed separately from the same JSON can therefore compare equal.
    const auto same = [](const auto& a, const auto& b) { return a == b || (a && b && *a == *b); };
    return kind == other.kind && id == other.id && same(taskExecution, other.taskExecution) && same(order, other.order) &&
           date == other.date && historyType == other.historyType && badge == other.badge &&
           award == other.award && rawTitle == other.rawTitle;
}

MotivationWalletHistory MotivationWalletHistory::fromJson(const boost::json::object& o) {
    MotivationWalletHistory h;
    if (const boost::json::object* stats = json::optionalObject(o, "statistics"))
        h.statistics = MotivationWalletStatistic::fromJson(*stats);
    // A missing list gives an empty history. One entry that is no object makes the whole read
    // fail.
    if (const boost::json::array* list = json::optionalArray(o, "history")) {
        h.history.reserve(static_cast<qsizetype>(list->size()));
        for (const boost::json::value& item : *list) {
            if (!item.is_object())
                throw json::ReadError("history holds a value that is no object");
            h.history.append(MotivationWalletTransaction::fromJson(item.get_object()));
        }
    }
    return h;
}

boost::json::object MotivationWalletHistory::toJson() const {
    boost::json::object o;
    if (statistics)
        o["statistics"] = statistics->toJson();
    boost::json::array list;
    for (const MotivationWalletTransaction& t : history)
        list.push_back(t.toJson());
    o["history"] = std::move(list);
    return o;
}

// Keeps the order of the input and does not sort. Two operations on May 5 and one on May 4 give
// header, operation, operation, header, operation.
QList<MotivationWalletTransaction> groupByDay(const QList<MotivationWalletTransaction>& operations) {
    QList<MotivationWalletTransaction> out;
    // Room for one header per four operations and one more, so 20 operations reserve 26 places. It
    // is just an estimate; the list still grows when there are more days.
    out.reserve(operations.size() + operations.size() / 4 + 1);
    QSet<QDate> days;
    // Read once before the loop, so operations without a date share one day even if midnight
    // passes meanwhile.
    const QDate today = clock::now().date();
    // One zone for all the headers: a local-time midnight each would ask the C library every time.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (const MotivationWalletTransaction& t : operations) {
        // Old headers are dropped and made anew, so a list that was already grouped can be passed
        // in again, for example after more operations were appended.
        if (t.isHeader())
            continue;
        // Dates are read held in local time already: their own day is the local one.
        const QDate day = !t.date ? today : t.date->timeSpec() == Qt::UTC ? t.date->toLocalTime().date() : t.date->date();
        // Each day gets a single header, placed before its first operation. If a day's operations
        // are not next to each other, the later ones get no second header and stand under
        // whichever day came before them, hence the need for sorted input.
        if (!days.contains(day)) {
            days.insert(day);
            out.append(MotivationWalletTransaction::dayHeader(QDateTime(day, QTime(0, 0), zone)));
        }
        out.append(t);
    }
    return out;
}

} // namespace zanth::motivation
