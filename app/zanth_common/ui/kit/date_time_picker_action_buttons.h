#pragma once

#include "zanth_common/ui/kit/kit_context.h"

#include <QWidget>

#include <functional>

namespace zanth {

class ZanthActionButton;

// "ОТМЕНА", which closes the sheet or dialog it is on, and "ВЫБРАТЬ", which confirms.
class DateTimePickerActionButtons : public QWidget {
    Q_OBJECT
public:
    // Rounded rectangles, not the buttons' pills.
    static constexpr double kCornerRadius = 4;

    DateTimePickerActionButtons(KitContext& kit, std::function<void()> onConfirm, QWidget* parent = nullptr);

    ZanthActionButton* cancelButton() const { return m_cancel; }
    ZanthActionButton* confirmButton() const { return m_confirm; }

private:
    ZanthActionButton* m_cancel = nullptr;
    ZanthActionButton* m_confirm = nullptr;
};

} // namespace zanth
