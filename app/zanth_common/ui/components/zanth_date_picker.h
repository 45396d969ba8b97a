#pragma once

#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace zanth {

class OutlinedField;
class TextEditingController;

// A read-only field showing a date in the wheel mode's format; a tap opens the wheel date sheet
// and reports what it closes with (also the old value when dismissed). The date stays the
// caller's.
class ZanthDatePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kClearGlyph = 59397;

    // The wheel date sheet: what it closes with; its initial date when dismissed.
    using ShowDatePickerModal = std::function<QCoro::Task<std::optional<QDateTime>>(
        QWidget* context, std::optional<QDateTime> value, QDateTime minimumDate,
        ExtWheelDatePickerMode mode)>;

    struct Settings {
        std::optional<QDateTime> value;
        QDateTime minimumDate;
        QString label;
        ExtWheelDatePickerMode mode = ExtWheelDatePickerMode::date;
        std::function<void(std::optional<QDateTime>)> onChanged;
        QWidget* icon = nullptr; // taken
        bool isClearable = false;
        ShowDatePickerModal showDatePickerModal;
    };

    ZanthDatePicker(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~ZanthDatePicker() override;

    // "05.03.2024", "марта", "март 2024 г." or "05.03.2024 14:07" by the mode.
    static QString formatText(const std::optional<QDateTime>& value, ExtWheelDatePickerMode mode);

    // The caller's new value.
    void setValue(std::optional<QDateTime> value);
    QString shownText() const;
    QLineEdit* lineEdit() const { return m_edit; }
    OutlinedField* field() const { return m_field; }
    // Null unless clearable with a date.
    ZanthIconButton* clearButton() const { return m_clear; }
    // Opens the date sheet (Enter, Space, Down or F4 on the field do too).
    void tap(bool byKeyboard = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateText();
    void handlePick(std::optional<QDateTime> date);

    KitContext& m_kit;
    Settings m_settings;
    TextEditingController* m_controller = nullptr;
    OutlinedField* m_field = nullptr;
    QLineEdit* m_edit = nullptr;
    QPointer<ZanthIconButton> m_clear;
    QPointer<QWidget> m_icon;
    bool m_keepFocus = false;
};

} // namespace zanth
