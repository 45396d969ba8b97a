#pragma once

#include "zanth_common/ui/kit/kit_context.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class MonthCalendar;
class OverlayController;
class OverlayLayer;
class OverlayRoute;

// Anchors a month calendar card to a field: while the overlay controller shows it, the card hangs
// under the field (its right edge under the field's right edge when there is no room to the
// right) over a barrier that closes it. The card's width only ever shrinks.
class ZanthCalendarDatePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 350;

    struct Settings {
        std::optional<QDate> value;
        std::function<void(std::optional<QDate>)> onSelected;
        // The caller's; it outlives this element.
        OverlayController* overlayController = nullptr;
        // None: the overlay layer of the field's window.
        OverlayLayer* overlay = nullptr;
    };

    // Takes the field as its child.
    ZanthCalendarDatePicker(KitContext& kit, QWidget* child, Settings settings, QWidget* parent = nullptr);
    ~ZanthCalendarDatePicker() override;

    void setValue(std::optional<QDate> value) { m_settings.value = value; }
    QWidget* child() const { return m_child; }
    int pickerWidth() const { return m_pickerWidth; }
    bool alignRight() const { return m_alignRight; }
    // The open card and its calendar; null while closed.
    QWidget* card() const;
    MonthCalendar* calendar() const;
    // Measures the field against the window again.
    void measure();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPopup();
    void hidePopup();
    void place();
    OverlayLayer* overlay() const;

    KitContext& m_kit;
    QWidget* m_child;
    Settings m_settings;
    int m_pickerWidth = kInitialWidth;
    bool m_alignRight = false;
    std::shared_ptr<OverlayRoute> m_route;
    QPointer<QWidget> m_card;
    QPointer<MonthCalendar> m_calendar;
};

} // namespace zanth
