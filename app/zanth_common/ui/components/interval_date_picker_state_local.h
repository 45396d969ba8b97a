#pragma once

#include "date_input_state_local.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QPointer>

namespace zanth {

// The store of a date range: two date stores and the error shown while the end lies before the
// start. Equal dates are not a valid range, but no error either.
class IntervalDatePickerStateLocal : public QObject, public Disposable {
    Q_OBJECT
public:
    static inline const QString kError = QStringLiteral("Некорректный интервал");

    explicit IntervalDatePickerStateLocal(QObject* parent = nullptr);

    // The rules watch later changes only: an inverted pair given here shows no error.
    QCoro::Task<void> initialize(OptionalDateTime startDate = std::nullopt,
                                 OptionalDateTime endDate = std::nullopt,
                                 std::function<void()> onSelected = {});
    QCoro::Task<void> dispose() override;
    void reset();

    // Null before initialize().
    DateInputStateLocal* fromState() const { return m_from; }
    DateInputStateLocal* toState() const { return m_to; }
    std::optional<QString> error() const { return m_error; }
    QBindable<std::optional<QString>> bindableError() { return &m_error; }
    bool isValid() const { return m_isValid; }
    QBindable<bool> bindableIsValid() { return &m_isValid; }

Q_SIGNALS:
    void errorChanged();
    void isValidChanged();

private:
    void onFromChanged();
    void onToChanged();

    QPointer<DateInputStateLocal> m_from;
    QPointer<DateInputStateLocal> m_to;
    Lifetime m_lifetime;

    Q_OBJECT_BINDABLE_PROPERTY(IntervalDatePickerStateLocal, std::optional<QString>, m_error,
                               &IntervalDatePickerStateLocal::errorChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(IntervalDatePickerStateLocal, bool, m_isValid, false,
                                         &IntervalDatePickerStateLocal::isValidChanged)
};

} // namespace zanth
