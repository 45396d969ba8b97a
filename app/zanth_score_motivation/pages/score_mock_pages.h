#pragma once

#include "zanth_score_motivation/pages/score_pages_context.h"

#include <QWidget>

namespace zanth::score {

// The still pictures the score tour draws its steps over, built of the module's own parts with
// fixed figures; they ask the service nothing. The parts the tour points at carry its keys as
// their object names.
namespace mockKeys {
inline const QString infoIcon = QStringLiteral("scoreMotivationInfoIconKey");
inline const QString filtersIcon = QStringLiteral("scoreMotivationFiltersIconKey");
inline const QString infoCard = QStringLiteral("scoreMotivationInfoCardKey");
inline const QString infoMsbCard = QStringLiteral("scoreMotivationInfoMSBCardKey");
inline const QString historyList = QStringLiteral("scoreMotivationTransactionHistoryListKey");
inline const QString detailsSheet = QStringLiteral("scoreMotivationTransactionDetailsSheetKey");
inline const QString groupCards = QStringLiteral("scoreMotivationProductsGroupCardListKey");
} // namespace mockKeys

class MockScoreMotivationMainPage : public QWidget {
    Q_OBJECT
public:
    MockScoreMotivationMainPage(ScorePagesContext context, bool showTransactionSheet, bool retail,
                                QWidget* parent = nullptr);
};

class MockScoreMotivationThresholdsPage : public QWidget {
    Q_OBJECT
public:
    explicit MockScoreMotivationThresholdsPage(ScorePagesContext context, QWidget* parent = nullptr);
    // The three groups the picture shows.
    static QList<ProductInfo> productInfo();
};

} // namespace zanth::score
