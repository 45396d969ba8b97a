#pragma once

#include "kit_context.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class ZanthChoiceChip;

// A wrap of choice chips, one per item in order, 8 apart in both directions. Selecting one reports
// its index; of() adapts a list of any item type that has a title.
class ZanthChips : public QWidget {
    Q_OBJECT
public:
    using OnSelected = std::function<void(int index)>;

    ZanthChips(KitContext& kit, const QStringList& titles, const QList<bool>& selected, OnSelected onSelected,
               QWidget* parent = nullptr);

    // Chips of the items' titles; an item is selected when the list holds one equal to it (none
    // is when there is no list).
    template <typename T, typename TitleOf>
    static ZanthChips* of(KitContext& kit, const QList<T>& items, TitleOf titleOf,
                          std::function<void(int index, const T& item)> onSelected,
                          const std::optional<QList<T>>& selectedItems = std::nullopt,
                          QWidget* parent = nullptr) {
        QStringList titles;
        QList<bool> selected;
        for (const T& item : items) {
            titles << titleOf(item);
            selected << (selectedItems && selectedItems->contains(item));
        }
        OnSelected report;
        if (onSelected)
            report = [items, onSelected](int index) { onSelected(index, items.at(index)); };
        return new ZanthChips(kit, titles, selected, std::move(report), parent);
    }

    QList<ZanthChoiceChip*> chips() const { return m_chips; }

private:
    QList<ZanthChoiceChip*> m_chips;
};

} // namespace zanth
