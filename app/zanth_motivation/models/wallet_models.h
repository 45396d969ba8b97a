#pragma once

#include "zanth_common/models/zanth_date_time_range.h"
#include "zanth_motivation/models/market_models.h"

#include <QMap>

#include <memory>

namespace zanth::motivation {

enum class MotivationWalletTransactionType { writtenOff, writtenOffCanceled, addCanceled, added };

QString transactionTypeCode(MotivationWalletTransactionType type);
QString transactionTypeLabel(MotivationWalletTransactionType type);
QRgb transactionTypeColor(MotivationWalletTransactionType type);
// Absent or any other text reads as added.
MotivationWalletTransactionType transactionTypeFromCode(const QString& code);

struct MotivationWallet {
    std::int64_t id = 0;
    std::optional<ZanthUser> owner;
    std::optional<QDateTime> createDate;
    std::int64_t totalEarned = 0;
    std::int64_t totalAvailable = 0;

    static MotivationWallet fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const MotivationWallet&) const = default;
};

// Each type's amount, in the order the statistics block shows them.
using MotivationWalletStats = QList<std::pair<MotivationWalletTransactionType, std::int64_t>>;

struct MotivationWalletStatistic {
    std::int64_t incomeAmount = 0;
    std::int64_t spendingAmount = 0;

    static MotivationWalletStatistic fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    // Added with the income, written off with the spending's absolute value.
    MotivationWalletStats asMap() const;
    bool operator==(const MotivationWalletStatistic&) const = default;
};

// One operation of the wallet, or a day's header among them (kind header).
struct MotivationWalletTransaction {
    enum class Kind { operation, dayHeader };

    Kind kind = Kind::operation;
    std::int64_t id = 0;
    MotivationWalletTransactionType historyType = MotivationWalletTransactionType::added;
    // Shared: the records behind an operation are large and a page copies its operations about.
    std::shared_ptr<const MotivationTaskExecution> taskExecution;
    std::shared_ptr<const MotivationOrder> order;
    std::optional<QDateTime> date;
    std::optional<ZanthBadge> badge;
    std::optional<std::int64_t> award;
    std::optional<QString> rawTitle;

    static MotivationWalletTransaction fromJson(const boost::json::object& o);
    static MotivationWalletTransaction dayHeader(const QDateTime& day);
    boost::json::object toJson() const;

    bool isHeader() const { return kind == Kind::dayHeader; }
    QString title() const;
    // The picture behind the operation; absent without one.
    std::optional<StorageFile> image() const;
    // "+50", "-150"; the sign alone when no amount is known.
    QString amountAsString() const;

    bool operator==(const MotivationWalletTransaction& other) const;
};

struct MotivationWalletHistory {
    std::optional<MotivationWalletStatistic> statistics;
    QList<MotivationWalletTransaction> history;

    static MotivationWalletHistory fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

struct MotivationWalletTransactionsFilter {
    std::optional<MotivationWalletTransactionType> historyType;
    std::optional<QString> searchText;
    std::optional<ZanthDateTimeRange> dateRange;
};

// The operations with a header before each calendar day's first one, the operations newest first.
QList<MotivationWalletTransaction> groupByDay(const QList<MotivationWalletTransaction>& operations);

} // namespace zanth::motivation
