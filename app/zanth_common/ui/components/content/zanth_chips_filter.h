#pragma once

#include "zanth_common/ui/kit/kit_context.h"

#include <QList>
#include <QPropertyAnimation>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace zanth {

class ZanthChoiceChip;

// A single-choice filter: a horizontally scrolling row of choice chips, one per value in the
// caller's order, the chosen one kept in view. Stateless: the caller passes the chosen value and
// changes it in the callback.
class ZanthChipsFilter : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString value;
        // None: the value's text is shown.
        std::optional<QString> label;
    };
    struct Settings {
        QList<Item> items;
        QString selected;
        std::function<void(const QString& value)> onSelected;
        double spacing = 12;
        double sideSpacing = 24;
    };
    static constexpr int kScrollMs = 300;

    ZanthChipsFilter(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    const QList<ZanthChoiceChip*>& chips() const { return m_chips; }
    QScrollArea* scrollArea() const { return m_scroll; }
    int scrollOffset() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void keepSelectedInView();

    KitContext& m_kit;
    Settings m_settings;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_row = nullptr;
    QList<ZanthChoiceChip*> m_chips;
    QPropertyAnimation* m_animation = nullptr;
};

} // namespace zanth
