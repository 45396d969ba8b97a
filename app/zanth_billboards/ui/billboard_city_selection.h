#pragma once

#include "zanth_billboards/models/billboard.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
class ZanthMenuListTile;
} // namespace zanth

namespace zanth::billboards {

class Redaction;

// The read-only "Город *" field of an ad's form: the form's city name, and a tap that opens the
// cities page and sets the city tapped there.
class BillboardCitySelection : public QWidget {
    Q_OBJECT
public:
    // `name` names the tile, which the keyboard and a reader reach.
    BillboardCitySelection(KitContext& kit, Redaction& form, std::function<QCoro::Task<std::optional<City>>()> pickCity,
                           QString name, QWidget* parent = nullptr);

    void pick();
    ZanthMenuListTile* tile() const { return m_tile; }

private:
    void rebuild();

    KitContext& m_kit;
    Redaction& m_form;
    std::function<QCoro::Task<std::optional<City>>()> m_pickCity;
    ZanthMenuListTile* m_tile = nullptr;
    QString m_shown;
    QString m_name;
};

} // namespace zanth::billboards
