#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace zanth {

class DateInputStateLocal;
class GlyphIcon;
class OutlinedField;
class OverlayLayer;
class ZanthCalendarDatePicker;
class ZanthModals;

enum class DateInputType { calendar, wheel };

// The read-only date field on its store: a calendar glyph while empty, a reset cross over its
// corner while set; a tap opens the month calendar under it or the wheel date sheet.
class DateInput : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kCalendarGlyph = 59718;
    static constexpr char32_t kResetGlyph = 59397;

    // Opens the wheel date sheet for the store (starting at its date, reporting the wheel to
    // changeTime and the confirmation to saveDate). None: the wheel variant opens nothing.
    using OpenWheel = std::function<void(QWidget* context, DateInputStateLocal& state)>;

    struct Settings {
        QString label;
        DateInputType type = DateInputType::calendar;
        std::function<void()> onTap;
        bool isLabelInside = false;
        OverlayLayer* overlay = nullptr;
        OpenWheel openWheel;
    };

    DateInput(KitContext& kit, DateInputStateLocal& state, Settings settings, QWidget* parent = nullptr);

    // The wheel date sheet on the modal routines: a sheet holding a DatePicker.
    static OpenWheel wheelSheet(KitContext& kit, ZanthModals& modals);

    OutlinedField* field() const { return m_field; }
    QLineEdit* lineEdit() const { return m_edit; }
    // Null while the store has no date.
    ZanthIconButton* resetButton() const { return m_reset; }
    GlyphIcon* calendarGlyph() const { return m_glyph; }
    // Null for the wheel variant.
    ZanthCalendarDatePicker* calendarPicker() const { return m_calendar; }
    void tap();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyStyle();
    void showValue(bool set);

    KitContext& m_kit;
    DateInputStateLocal& m_state;
    Settings m_settings;
    OutlinedField* m_field = nullptr;
    QLineEdit* m_edit = nullptr;
    GlyphIcon* m_glyph = nullptr;
    QPointer<ZanthIconButton> m_reset;
    ZanthCalendarDatePicker* m_calendar = nullptr;
};

} // namespace zanth
