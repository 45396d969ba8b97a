/*
 * Shows up to two list tiles, policy number and programme, and rebuilds them from scratch through
 * a binding on the insurance source's two properties. The constructor must install the layout
 * before it binds, because the rebuild casts layout() and fills it.
 */
#include "insurance_rows.h"

#include "zanth_common/stores/profile/profile_sources.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"

#include <QVBoxLayout>

namespace zanth::profile {

InsuranceRows::InsuranceRows(KitContext& kit, ProfileInsuranceSource& insurance, QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("UserDetailsInsurance"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QBindable<QString> number = insurance.bindablePolicyNumber();
    QBindable<QString> program = insurance.bindableProgramName();
    // The bindables are handles to the source's properties, not copies of the texts, so each
    // rebuild reads the values current at that moment.
    bindAll(this, {number, program}, [this, number, program] { rebuild(number.value(), program.value()); });
}

void InsuranceRows::rebuild(const QString& policyNumber, const QString& programName) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    // A layout item does not own its widget, so both are deleted. takeAt(0) returns null once the
    // column is empty, which ends the loop.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto add = [this, column](const QString& title, const QString& value) {
        // A value of spaces alone counts as missing, but a value that is shown keeps its own
        // spaces.
        if (value.trimmed().isEmpty())
            return;
        ZanthListTile::Settings settings;
        settings.title = title;
        settings.value = value;
        settings.semanticLabelTitle = title;
        settings.semanticLabelValue = value;
        auto* tile = new ZanthListTile(m_kit, settings, this);
        tile->setObjectName(QStringLiteral("UserDetailsInsuranceRow"));
        // One title ends in a space; trimming it keeps that space from standing before the colon.
        tile->setAccessibleName(title.trimmed() + QStringLiteral(": ") + value);
        column->addWidget(tile);
    };
    add(QStringLiteral("Номер страхового полиса "), policyNumber);
    add(QStringLiteral("Программа ДМС"), programName);
    // Without rows the whole widget hides, and a later rebuild that adds one shows it again.
    setVisible(column->count() > 0);
}

} // namespace zanth::profile
