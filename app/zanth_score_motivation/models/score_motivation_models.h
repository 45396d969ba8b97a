#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/user/user_score_info.h"

#include <boost/json/object.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zanth::score {

// Readers are strict: a key of another JSON type, a missing required key or an unknown
// enumeration text throws json::ReadError, and the whole reply fails with it.

// One summary entry of the employee: one scheme and one position.
struct MotivationScoreModel {
    qint64 sold = 0;
    bool thresholdAchieved = false;
    qint64 positionThreshold = 0;
    QString motivationRole;
    qint64 normKpr = 0;
    qint64 scoreKpr = 0;
    qint64 normOpp = 0;
    qint64 scoreOpp = 0;
    qint64 month = 1;
    qint64 score = 0;
    // Local time; never empty (see fromJson).
    QDateTime lastUpload;
    bool haveScore = false;
    bool haveScoreCurrentQuarter = false;
    QString personnelNumber = QStringLiteral("000000");
    QString positionType = QStringLiteral("специалист");
    QString positionExtId = QStringLiteral("000000");
    bool currentPosition = false;
    std::optional<MotivationType> motivationType;

    // Without a readable "lastUpload" the time is now, rounded up to five minutes.
    static MotivationScoreModel fromJson(const boost::json::object& o);
    bool operator==(const MotivationScoreModel&) const = default;
};

struct UserScoreInfoResponse : BaseListResponse {
    QList<MotivationScoreModel> data;
    static UserScoreInfoResponse fromJson(const boost::json::value* json);
};

struct ProductGroup {
    qint64 id = 0;
    std::optional<QString> name;

    static ProductGroup fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const ProductGroup&) const = default;
};

struct Product {
    qint64 id = 0;
    QString name;
    ProductGroup productGroup;
    std::optional<QString> productDetailName;

    static Product fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const Product&) const = default;
};

// One accrual of points.
struct ProductDetail {
    Product product;
    QString documentNumber = QStringLiteral("отсутствует");
    qint64 score = 0;
    // As the text gives it, not converted to local time.
    std::optional<QDateTime> itemDate;
    std::optional<qint64> inn;
    std::optional<qint64> opp;
    QString positionType = QStringLiteral("отсутствует");

    static ProductDetail fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const ProductDetail&) const = default;
};

// One page of the history with the totals of the whole selection.
struct ScoreMotivationHistory {
    qint64 score = 0;
    qint64 count = 0;
    qint64 sumOpp = 0;
    qint64 sumKpr = 0;
    QList<ProductDetail> details;

    static ScoreMotivationHistory fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    // The sums of OPP and KPR take no part.
    bool operator==(const ScoreMotivationHistory& other) const {
        return score == other.score && count == other.count && details == other.details;
    }
};

struct ScoreMotivationHistoryResponse : BaseResponse {
    std::optional<ScoreMotivationHistory> data;
    qint64 page = 0;
    qint64 total = 0;
    qint64 limit = 0;
    static ScoreMotivationHistoryResponse fromJson(const boost::json::value* json);
};

// The threshold state of one product group for one position.
struct ProductInfo {
    qint64 productGroupId = 0;
    QString productGroupName;
    QString positionType;
    qint64 threshold = 0;
    qint64 score = 0;
    bool thresholdAchieved = false;
    QDateTime lastUpload;

    static ProductInfo fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const ProductInfo&) const = default;
};

struct ProductInfoResponse : BaseResponse {
    std::optional<QList<ProductInfo>> data;
    static ProductInfoResponse fromJson(const boost::json::value* json);
};

struct PossibleMonth {
    qint64 month = 0;
    bool operator==(const PossibleMonth&) const = default;
};
struct PossibleQuarter {
    qint64 quarter = 0;
    QList<PossibleMonth> months;
    bool operator==(const PossibleQuarter&) const = default;
};
struct PossibleYear {
    QString year;
    QList<PossibleQuarter> quarters;
    bool operator==(const PossibleYear&) const = default;
};
// The years in the order the document holds them.
struct PossibleDates {
    QList<PossibleYear> years;
    bool operator==(const PossibleDates&) const = default;

    static PossibleDates fromJson(const boost::json::object& o);
    const PossibleYear* year(const QString& text) const;
};

// What the service offers to filter the history by.
struct ScoreMotivationFilters {
    QDateTime from;
    QDateTime to;
    QList<ProductGroup> productGroups;
    std::optional<QList<std::optional<QString>>> positionType;
    PossibleDates possibleDates;
    std::optional<QList<UserPosition>> positions;

    static ScoreMotivationFilters fromJson(const boost::json::object& o);
    // "possibleDates" is always written as {}.
    boost::json::object toJson() const;
};

struct ScoreMotivationFiltersResponse : BaseResponse {
    std::optional<ScoreMotivationFilters> data;
    static ScoreMotivationFiltersResponse fromJson(const boost::json::value* json);
};

// A strict ISO-8601 reading; throws json::ReadError naming the key.
QDateTime strictDate(const boost::json::object& o, const char* key);
// The written form of a date: with "Z" for UTC, without a zone for local time.
QString isoText(const QDateTime& value);

} // namespace zanth::score
