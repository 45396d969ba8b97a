#pragma once

#include "date_input.h"

#include <QWidget>

class QLabel;

namespace zanth {

class IntervalDatePickerStateLocal;

// Two date fields side by side, "from" and "to", and the error line under them, which keeps its
// 24 px while there is no error.
class IntervalDatePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEmptyErrorHeight = 24;

    struct Settings {
        QString startLabel = QStringLiteral("Начало");
        QString endLabel = QStringLiteral("Конец");
        DateInputType type = DateInputType::calendar;
        // Only the start field runs it.
        std::function<void()> onTap;
        bool isLabelInside = false;
        bool showDash = false;
        OverlayLayer* overlay = nullptr;
        DateInput::OpenWheel openWheel;
    };

    // The store is initialised.
    IntervalDatePicker(KitContext& kit, IntervalDatePickerStateLocal& state, Settings settings,
                       QWidget* parent = nullptr);

    DateInput* startInput() const { return m_start; }
    DateInput* endInput() const { return m_end; }
    QWidget* errorLine() const { return m_errorLine; }
    QLabel* errorLabel() const { return m_errorLabel; }

private:
    KitContext& m_kit;
    DateInput* m_start = nullptr;
    DateInput* m_end = nullptr;
    QWidget* m_errorLine = nullptr;
    QLabel* m_errorLabel = nullptr;
};

} // namespace zanth
