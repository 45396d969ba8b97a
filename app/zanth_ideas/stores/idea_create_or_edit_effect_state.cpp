/*
 * Holds the wizard's answers about the expected effect and works out the yearly savings from them.
 * The text fields are the source of truth: figures are parsed and products computed anew at each
 * read, so no cached sum can go stale. A check box, its fields and their product form one part; an
 * incomplete part counts as 0 and is left out of what is sent. Edits of fields, flags and the kind
 * surface through the one signal changed(), after which listeners read the values again.
 */
#include "zanth_ideas/stores/idea_create_or_edit_effect_state.h"

#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/ru_plural.h"

namespace zanth::ideas {

namespace {

// Blank text, letters and numbers beyond 64 bits read as 0, which the products treat as "not
// filled in". " 12 " gives 12, while "1 200" gives 0 because of the inner space. A negative number
// is returned as it is and is refused later by the checks for values above zero.
std::int64_t figure(const ZanthTextFieldStateLocal* field) {
    bool ok = false;
    const qlonglong value = field->text().trimmed().toLongLong(&ok, 10);
    return ok ? std::int64_t(value) : 0;
}

// Both multiplications are checked, since a × b may fit in 64 bits while the step with the factor
// does not. The builtins return true on overflow, and the result is then dropped.
std::optional<std::int64_t> product(std::int64_t a, std::int64_t b, std::int64_t factor) {
    std::int64_t ab = 0;
    std::int64_t all = 0;
    if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, factor, &all))
        return std::nullopt;
    return all;
}

// The text lives in the field and, when one is bound, in its controller too. Both are cleared, or
// the input would go on showing the old text.
void empty(ZanthTextFieldStateLocal* field) {
    field->setText(QString());
    if (field->controller())
        field->setControllerText(QString());
}

} // namespace

QString ideaMoneyText(std::int64_t amount) {
    // Clamped before formatting, so the number and the plural form are chosen from the same value:
    // -5 gives "0 рублей".
    const std::int64_t shown = amount < 0 ? 0 : amount;
    return helpers::prettifyNumber(shown) + QLatin1Char(' ') +
           plural::ruPluralForm(shown, QStringLiteral("рубль"), QStringLiteral("рубля"), QStringLiteral("рублей"),
                                QStringLiteral("рублей"));
}

IdeaCreateOrEditEffectState::IdeaCreateOrEditEffectState(QObject* parent)
    : QObject(parent),
      m_options{{IdeaEffectType::quality, QStringLiteral("Качественный эффект")},
                {IdeaEffectType::economy, QStringLiteral("Эффект за счет экономии")}} {
    // The loop goes over the addresses of the members, so that each new field is stored in its
    // member. The fields are children of this object and are deleted with it.
    for (ZanthTextFieldStateLocal** slot : {&m_expectedEffect, &m_operationsPerDay, &m_timePerOperation,
                                            &m_resourceName, &m_consumptionPerDay, &m_consumptionPrice}) {
        *slot = new ZanthTextFieldStateLocal(this);
        connect(*slot, &ZanthTextFieldStateLocal::textChanged, this, &IdeaCreateOrEditEffectState::changed);
    }
}

IdeaCreateOrEditEffectState::~IdeaCreateOrEditEffectState() = default;

QCoro::Task<void> IdeaCreateOrEditEffectState::initialize() {
    for (ZanthTextFieldStateLocal* field : {m_expectedEffect, m_operationsPerDay, m_timePerOperation, m_resourceName,
                                            m_consumptionPerDay, m_consumptionPrice}) {
        auto starting = field->initialize();
        co_await std::move(starting);
    }
}

QCoro::Task<void> IdeaCreateOrEditEffectState::dispose() {
    for (ZanthTextFieldStateLocal* field : {m_expectedEffect, m_operationsPerDay, m_timePerOperation, m_resourceName,
                                            m_consumptionPerDay, m_consumptionPrice}) {
        auto stopping = field->dispose();
        co_await std::move(stopping);
    }
}

// No value counts as off. The flag is written before the fields are emptied, so a listener woken
// by a cleared field already sees the part as off. Switching on leaves the texts alone. The signal
// is sent even when the flag keeps its value.
void IdeaCreateOrEditEffectState::setFlag(bool& flag, std::optional<bool> value,
                                          QList<ZanthTextFieldStateLocal*> fields) {
    flag = value.value_or(false);
    if (!flag)
        for (ZanthTextFieldStateLocal* field : fields)
            empty(field);
    Q_EMIT changed();
}

void IdeaCreateOrEditEffectState::setTimeEconomyEffect(std::optional<bool> value) {
    setFlag(m_isTimeEconomyEffect, value, {m_operationsPerDay, m_timePerOperation});
}

void IdeaCreateOrEditEffectState::setResourceEconomyEffect(std::optional<bool> value) {
    setFlag(m_isResourceEconomyEffect, value, {m_resourceName, m_consumptionPerDay, m_consumptionPrice});
}

void IdeaCreateOrEditEffectState::setEffectOptionValue(std::optional<IdeaEffectOption> option) {
    m_effectOption = std::move(option);
    Q_EMIT changed();
}

void IdeaCreateOrEditEffectState::setEffectOption(const std::optional<IdeaEffectOption>& option) {
    if (option == m_effectOption)
        return;
    setEffectOptionValue(option);
}

// A type that is not among the options gives nullopt. Written back through setEffectOptionValue,
// that leaves no kind chosen and the form invalid.
std::optional<IdeaEffectOption> IdeaCreateOrEditEffectState::optionOf(IdeaEffectType type) const {
    for (const IdeaEffectOption& option : m_options)
        if (option.type == type)
            return option;
    return std::nullopt;
}

std::optional<IdeaEffectType> IdeaCreateOrEditEffectState::effectType() const {
    if (!m_effectOption)
        return std::nullopt;
    return m_effectOption->type;
}

QString IdeaCreateOrEditEffectState::expectedEffect() const { return m_expectedEffect->text().trimmed(); }
std::int64_t IdeaCreateOrEditEffectState::operationPerDay() const { return figure(m_operationsPerDay); }
std::int64_t IdeaCreateOrEditEffectState::timePerOperation() const { return figure(m_timePerOperation); }
std::int64_t IdeaCreateOrEditEffectState::consumptionPerDay() const { return figure(m_consumptionPerDay); }
std::int64_t IdeaCreateOrEditEffectState::consumptionPrice() const { return figure(m_consumptionPrice); }
QString IdeaCreateOrEditEffectState::resourceName() const { return m_resourceName->text().trimmed(); }

// Empty when the part is off, a figure is missing or not positive, or the product overflows. With
// 10 operations of 2 minutes: 10 × 2 = 20, times kTimeFactor (80 275) = 1 605 500.
std::optional<std::int64_t> IdeaCreateOrEditEffectState::timeProduct() const {
    const std::int64_t operations = operationPerDay();
    const std::int64_t minutes = timePerOperation();
    if (!m_isTimeEconomyEffect || operations <= 0 || minutes <= 0)
        return std::nullopt;
    return product(operations, minutes, kTimeFactor);
}

// Needs a resource name as well as both figures. With 3 units at a price of 10: 3 × 10 = 30, times
// kResourceFactor (16 055) = 481 650.
std::optional<std::int64_t> IdeaCreateOrEditEffectState::resourceProduct() const {
    const std::int64_t units = consumptionPerDay();
    const std::int64_t price = consumptionPrice();
    if (!m_isResourceEconomyEffect || units <= 0 || price <= 0 || resourceName().isEmpty())
        return std::nullopt;
    return product(units, price, kResourceFactor);
}

std::optional<std::int64_t> IdeaCreateOrEditEffectState::totalSum() const {
    std::int64_t sum = 0;
    // The parts are 0 or positive, so the sum can leave the range only upwards. A part that is off
    // or incomplete adds 0.
    if (__builtin_add_overflow(calculatedTimeEconomy(), calculatedResourceEconomy(), &sum))
        return std::nullopt;
    return sum;
}

bool IdeaCreateOrEditEffectState::isValidated() const {
    const auto type = effectType();
    if (!type)
        return false;
    if (*type == IdeaEffectType::quality)
        return !expectedEffect().isEmpty();
    // One complete part is enough: a half-filled second part does not block the form, it is just
    // not sent. The sum has to fit too, so two valid parts can still be refused together.
    return (isTimeEconomyValidated() || isResourceEconomyValidated()) && totalSum().has_value();
}

std::optional<IdeaEconomicEffect> IdeaCreateOrEditEffectState::economicEffect() const {
    if (!isValidated())
        return std::nullopt;
    IdeaEconomicEffect effect;
    // The product decides whether the part's figures are copied, so figures and sum go out
    // together or not at all.
    if (const auto time = timeProduct()) {
        effect.operationPerDay = operationPerDay();
        effect.timePerOperation = timePerOperation();
        effect.calculatedEconomy = *time;
    }
    if (const auto resource = resourceProduct()) {
        effect.resourceName = resourceName();
        effect.consumptionPerDay = consumptionPerDay();
        effect.consumptionPrice = consumptionPrice();
        effect.calculatedResourceEconomy = *resource;
    }
    // The quality kind can pass validation with no savings filled in. The total is then 0 and its
    // field stays unset instead of reporting a zero.
    if (totalEconomy() >= 1)
        effect.totalEconomy = totalEconomy();
    return effect;
}

void IdeaCreateOrEditEffectState::reset() {
    for (ZanthTextFieldStateLocal* field : {m_expectedEffect, m_operationsPerDay, m_timePerOperation, m_resourceName,
                                            m_consumptionPerDay, m_consumptionPrice})
        empty(field);
    // The kind is dropped without a signal of its own. The two setters below send changed()
    // afterwards, so listeners then read a state without a kind.
    m_effectOption.reset();
    setTimeEconomyEffect(false);
    setResourceEconomyEffect(false);
}

} // namespace zanth::ideas
