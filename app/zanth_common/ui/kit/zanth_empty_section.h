#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class TextView;
class ZanthActionButton;

// The empty block of a calendar day: the title in capitals, or, with the add button, a card with
// the title and the description beside a "Добавить" button.
class ZanthEmptySection : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QColor> background; // the card's; none: the theme's background
        QString title;
        QString description;
        std::function<void()> onAdd;
        bool withAddButton = false;
    };

    ZanthEmptySection(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* titleView() const { return m_title; }
    TextView* descriptionView() const { return m_description; }
    ZanthActionButton* addButton() const { return m_add; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
    QWidget* m_card = nullptr;
    TextView* m_title = nullptr;
    TextView* m_description = nullptr;
    ZanthActionButton* m_add = nullptr;
};

} // namespace zanth
