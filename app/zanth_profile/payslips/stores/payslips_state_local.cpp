#include "payslips_state_local.h"

#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QPointer>
#include <QUrlQuery>

namespace zanth::profile {

PayslipsStateLocal::PayslipsStateLocal(UsersRepository& repository, QObject* parent)
    : NetworkState(parent), m_repository(repository) {
    reserveBindingStorage(this, m_payslipPeriods, m_selectedPeriod);
}

QList<PayslipPeriodDropdownOption> PayslipsStateLocal::options() const {
    QList<PayslipPeriodDropdownOption> options;
    for (const PayslipPeriod& period : m_payslipPeriods.value())
        options << PayslipPeriodDropdownOption::of(period);
    return options;
}

QUrl PayslipsStateLocal::downloadUri() const {
    const QUrl base(m_repository.baseUrl() + QStringLiteral("/rl/download"));
    QUrl uri;
    uri.setScheme(base.scheme());
    uri.setHost(base.host());
    uri.setPort(base.port());
    uri.setPath(base.path());
    if (const auto& selected = m_selectedPeriod.value()) {
        QUrlQuery query;
        const boost::json::object dates = selected->period.toJson();
        for (const char* key : {"periodBeginDate", "periodEndDate"}) {
            if (const auto* date = dates.if_contains(key); date && date->is_string())
                query.addQueryItem(QString::fromLatin1(key), QString::fromUtf8(date->as_string().c_str()));
        }
        uri.setQuery(query);
    }
    return uri;
}

QCoro::Task<void> PayslipsStateLocal::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    spawn(this, loadPayslipPeriods(), "PayslipsStateLocal::loadPayslipPeriods");
    co_return;
}

QCoro::Task<void> PayslipsStateLocal::loadPayslipPeriods() {
    const auto guard = m_lifetime.guard();
    begin();
    auto loading = m_repository.loadPayslipPeriods();
    const LoadResult<QList<PayslipPeriod>> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    QPointer<PayslipsStateLocal> self(this);
    const auto retry = [self] {
        if (self)
            spawn(self, self->loadPayslipPeriods(), "PayslipsStateLocal::loadPayslipPeriods");
    };
    // The list before loading ends: the page never reads "no months" from a reply that had some.
    if (result.isSuccess())
        m_payslipPeriods = result.data.value_or(QList<PayslipPeriod>());
    finish(result, retry);
}

void PayslipsStateLocal::onSelectPeriod(const std::optional<PayslipPeriodDropdownOption>& option) {
    if (option)
        m_selectedPeriod = option;
}

QCoro::Task<void> PayslipsStateLocal::dispose() {
    m_lifetime.end();
    m_selectedPeriod = std::nullopt;
    co_return;
}

} // namespace zanth::profile
