#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>

namespace zanth {

class TextView;
class ZanthClickable;

// A stepper: a round decrement button, the value, a round increment button. Decrementing is
// possible only down to the minimum; there is no maximum. The caller keeps the value.
class ZanthCountSelect : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(int value)>;

    ZanthCountSelect(KitContext& kit, int value, int minimum, OnChanged onChanged, QWidget* parent = nullptr);

    bool canDecrement() const { return m_value - 1 >= m_minimum; }
    ZanthClickable* decrementButton() const { return m_decrement; }
    ZanthClickable* incrementButton() const { return m_increment; }
    TextView* valueText() const { return m_text; }

private:
    int m_value;
    int m_minimum;
    ZanthClickable* m_decrement = nullptr;
    ZanthClickable* m_increment = nullptr;
    TextView* m_text = nullptr;
};

} // namespace zanth
