#pragma once

#include "overlay_controller.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/text_field/focus_node.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth {

using OptionalDateTime = std::optional<QDateTime>;

// The store of one date field: the chosen date (local time) and its text "d.MM.y", the field's
// controller, focus and pop-up, and the day's bounds a filter sends: 00:00 and 23:55.
class DateInputStateLocal : public QObject, public Disposable {
    Q_OBJECT
public:
    explicit DateInputStateLocal(QObject* parent = nullptr);

    QCoro::Task<void> initialize(OptionalDateTime value, std::function<void()> onSelected = {});
    QCoro::Task<void> dispose() override;

    // The last date the wheel passed through.
    void changeTime(const OptionalDateTime& date);
    // The confirmed date: shown, the focus dropped, and onSelected run.
    void saveDate(const OptionalDateTime& date);
    // Empties the field without running onSelected.
    void reset();

    OptionalDateTime value() const { return m_value; }
    QBindable<OptionalDateTime> bindableValue() { return &m_value; }
    OptionalDateTime prevValue() const { return m_prevValue; }
    OptionalDateTime startDayValue() const { return m_startDayValue; }
    QBindable<OptionalDateTime> bindableStartDayValue() { return &m_startDayValue; }
    OptionalDateTime endDayValue() const { return m_endDayValue; }
    QBindable<OptionalDateTime> bindableEndDayValue() { return &m_endDayValue; }

    TextEditingController& controller() { return m_controller; }
    FocusNode& focusNode() { return m_focusNode; }
    OverlayController& overlayController() { return m_overlay; }

    // "5.03.2024"; the empty text for none.
    static QString format(const OptionalDateTime& date);

Q_SIGNALS:
    void valueChanged();
    void prevValueChanged();
    void startDayValueChanged();
    void endDayValueChanged();

private:
    TextEditingController m_controller;
    FocusNode m_focusNode;
    OverlayController m_overlay;
    std::function<void()> m_onSelected;

    Q_OBJECT_BINDABLE_PROPERTY(DateInputStateLocal, OptionalDateTime, m_value,
                               &DateInputStateLocal::valueChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DateInputStateLocal, OptionalDateTime, m_prevValue,
                               &DateInputStateLocal::prevValueChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DateInputStateLocal, OptionalDateTime, m_startDayValue,
                               &DateInputStateLocal::startDayValueChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DateInputStateLocal, OptionalDateTime, m_endDayValue,
                               &DateInputStateLocal::endDayValueChanged)
};

} // namespace zanth
