#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class ZanthDashboardCard;
}

namespace zanth::information {

// The addresses of the second flavour's most asked-for materials, all outside the program.
struct VeskPopularMaterials {
    QString universityMap;
    QString campuses;
    QString freshmanMemo;
    QString adminContacts;
    QString university;
};

// The second flavour's popular materials: five cards, each opening its page in the system's browser.
class VeskPopularMaterialsPage : public QWidget {
    Q_OBJECT
public:
    VeskPopularMaterialsPage(KitContext& kit, VeskPopularMaterials links, QWidget* parent = nullptr);

    // In the reading order: the left column, the right one, the wide card below them.
    QList<ZanthDashboardCard*> cards() const { return m_cards; }

private:
    QList<ZanthDashboardCard*> m_cards;
};

} // namespace zanth::information
