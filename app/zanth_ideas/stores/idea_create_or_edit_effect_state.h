#pragma once

#include "zanth_ideas/models/idea.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace zanth {
class ZanthTextFieldStateLocal;
}

namespace zanth::ideas {

// One entry of the effect kind's dropdown.
struct IdeaEffectOption {
    IdeaEffectType type = IdeaEffectType::quality;
    QString title;
    bool operator==(const IdeaEffectOption&) const = default;
};

// "1 рубль", "3 рубля", "16 055 рублей"; a negative amount reads as 0.
QString ideaMoneyText(std::int64_t amount);

// The expected effect of the idea wizard: the kind, the quality text, and the figures of the two
// savings with their yearly sums. A product or sum beyond 64 bits leaves its part incomplete (0,
// nothing of it sent) instead of wrapping into a negative amount.
class IdeaCreateOrEditEffectState : public QObject {
    Q_OBJECT
public:
    // Working days × roubles a minute × branches, and working days × branches.
    static constexpr std::int64_t kTimeFactor = 247 * 5 * 65;
    static constexpr std::int64_t kResourceFactor = 247 * 65;

    explicit IdeaCreateOrEditEffectState(QObject* parent = nullptr);
    ~IdeaCreateOrEditEffectState() override;

    // Makes the six fields, each empty; fields are bound only after this.
    QCoro::Task<void> initialize();
    QCoro::Task<void> dispose();

    const QList<IdeaEffectOption>& effectOptions() const { return m_options; }

    ZanthTextFieldStateLocal& expectedEffectState() { return *m_expectedEffect; }
    ZanthTextFieldStateLocal& operationsPerDayState() { return *m_operationsPerDay; }
    ZanthTextFieldStateLocal& timePerOperationState() { return *m_timePerOperation; }
    ZanthTextFieldStateLocal& resourceNameState() { return *m_resourceName; }
    ZanthTextFieldStateLocal& consumptionPerDayState() { return *m_consumptionPerDay; }
    ZanthTextFieldStateLocal& consumptionPriceState() { return *m_consumptionPrice; }

    bool isTimeEconomyEffect() const { return m_isTimeEconomyEffect; }
    bool isResourceEconomyEffect() const { return m_isResourceEconomyEffect; }
    // Off empties the part's fields.
    void setTimeEconomyEffect(std::optional<bool> value);
    void setResourceEconomyEffect(std::optional<bool> value);

    std::optional<IdeaEffectOption> effectOption() const { return m_effectOption; }
    // Written as it is (the filling from a stored idea).
    void setEffectOptionValue(std::optional<IdeaEffectOption> option);
    // The dropdown's change: the option already chosen changes nothing.
    void setEffectOption(const std::optional<IdeaEffectOption>& option);
    std::optional<IdeaEffectOption> optionOf(IdeaEffectType type) const;

    std::optional<IdeaEffectType> effectType() const;
    QString expectedEffect() const;
    std::int64_t operationPerDay() const;
    std::int64_t timePerOperation() const;
    std::int64_t consumptionPerDay() const;
    std::int64_t consumptionPrice() const;
    QString resourceName() const;

    bool isTimeEconomyValidated() const { return timeProduct().has_value(); }
    bool isResourceEconomyValidated() const { return resourceProduct().has_value(); }
    bool isValidated() const;
    std::int64_t calculatedTimeEconomy() const { return timeProduct().value_or(0); }
    std::int64_t calculatedResourceEconomy() const { return resourceProduct().value_or(0); }
    // 0 when the sum of the parts would overflow.
    std::int64_t totalEconomy() const { return totalSum().value_or(0); }
    std::optional<IdeaEconomicEffect> economicEffect() const;

    QString formattedEconomy() const { return ideaMoneyText(calculatedTimeEconomy()); }
    QString formattedResourceEconomy() const { return ideaMoneyText(calculatedResourceEconomy()); }
    QString formattedTotalEconomy() const { return ideaMoneyText(totalEconomy()); }

    // Every field empty, no kind, both parts off.
    void reset();

Q_SIGNALS:
    // A field, a check box or the kind changed.
    void changed();

private:
    std::optional<std::int64_t> timeProduct() const;
    std::optional<std::int64_t> resourceProduct() const;
    std::optional<std::int64_t> totalSum() const;
    void setFlag(bool& flag, std::optional<bool> value, QList<ZanthTextFieldStateLocal*> fields);

    QList<IdeaEffectOption> m_options;
    ZanthTextFieldStateLocal* m_expectedEffect = nullptr;
    ZanthTextFieldStateLocal* m_operationsPerDay = nullptr;
    ZanthTextFieldStateLocal* m_timePerOperation = nullptr;
    ZanthTextFieldStateLocal* m_resourceName = nullptr;
    ZanthTextFieldStateLocal* m_consumptionPerDay = nullptr;
    ZanthTextFieldStateLocal* m_consumptionPrice = nullptr;
    bool m_isTimeEconomyEffect = false;
    bool m_isResourceEconomyEffect = false;
    std::optional<IdeaEffectOption> m_effectOption;
};

} // namespace zanth::ideas
