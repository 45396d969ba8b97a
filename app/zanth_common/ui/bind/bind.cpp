/*
 * Runs one function for a group of properties. The first change sets pending and queues a call;
 * later changes are absorbed until that call clears the flag.
 */
#include "bind.h"

namespace zanth {

Q_LOGGING_CATEGORY(lcBind, "lumo.bind")

void Binding::reset() {
    // Deleting the subscription destroys its notifiers and drops calls queued on it; once the
    // owner is gone the pointer is null and the delete does nothing.
    delete m_subscription.data();
    m_subscription.clear();
}

Binding bindAll(QObject* owner, std::initializer_list<QUntypedBindable> properties,
                std::function<void()> apply) {
    if (!owner || !apply) {
        qCWarning(lcBind) << "bindAll() needs an owner and a function; nothing is bound";
        return Binding();
    }
    auto* subscription = new bind_detail::Subscription(owner);
    auto shared = std::make_shared<std::function<void()>>(std::move(apply));
    for (QUntypedBindable property : properties) {
        if (!property.isValid()) {
            qCWarning(lcBind) << "bindAll() was given an invalid property; it is left out";
            continue;
        }
        subscription->notifiers.push_back(property.addNotifier([subscription, shared] {
            if (std::exchange(subscription->pending, true))
                return;
            // Queued on the subscription: nothing arrives once the owner or the binding is gone.
            QMetaObject::invokeMethod(
                subscription,
                [subscription, shared] {
                    // Cleared before apply runs, so a change made by apply itself queues another
                    // call.
                    subscription->pending = false;
                    const auto keep = shared; // apply may delete the owner
                    (*keep)();
                },
                Qt::QueuedConnection);
        }));
    }
    // Made before apply runs: if apply deletes the owner, the returned handle is simply inactive.
    Binding handle(subscription);
    const auto keep = shared;
    (*keep)();
    return handle;
}

} // namespace zanth
