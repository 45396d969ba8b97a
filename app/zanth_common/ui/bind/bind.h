#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QtGlobal>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zanth {

Q_DECLARE_LOGGING_CATEGORY(lcBind)

namespace bind_detail {

// A child of the owner: when the owner goes, the notifier goes with it.
class Subscription final : public QObject {
public:
    explicit Subscription(QObject* owner) : QObject(owner) {}
    QPropertyNotifier notifier;
    // bindAll's: one notifier per property, and whether an apply waits for the next turn.
    std::vector<QPropertyNotifier> notifiers;
    bool pending = false;
};

} // namespace bind_detail

// Ends one binding made by bind() before its owner goes. Copies refer to the same binding;
// dropping a handle does not end it, the owner keeps it.
class Binding {
public:
    Binding() = default;

    bool isActive() const { return !m_subscription.isNull(); }
    // Nothing reaches the binding's function afterwards; safe after the owner is gone.
    void reset();

private:
    template <typename Owner, typename T, typename F>
    requires std::is_base_of_v<QObject, Owner>
    friend Binding bind(Owner* owner, QBindable<T> bindable, F apply);
    friend Binding bindAll(QObject* owner, std::initializer_list<QUntypedBindable> properties,
                           std::function<void()> apply);
    explicit Binding(bind_detail::Subscription* subscription) : m_subscription(subscription) {}

    QPointer<bind_detail::Subscription> m_subscription;
};

// Calls apply(value) now and after each change of the property, for as long as owner lives.
//
// Widgets use this rather than NOTIFY signals: on Qt 6.4 a NOTIFY signal fires at the write,
// even inside a property update group (PropertyBatch), so a slot sees half of a batch. The
// property's notifiers are held back to the end of the outermost group, when every write of
// it is done, and run once per property; bind() builds on them. A group can still notify a
// property that ends where it started (written and written back), and a notifier added inside
// a group hears that group's earlier writes; so a value equal to the last one applied is not
// applied again (for types with operator==; without one every write counts).
//
// The binding ends when the owner's QObject part goes, like a connection with a context: an
// object whose own destructor writes to the stores it follows resets its bindings first.
// apply may delete the owner.
//
// The owner's own type is a parameter: with a QObject* one, a call whose arguments name a type of
// std (a property of std::optional, of a list of std::shared_ptr) found std::bind by argument
// lookup, an exact match that bound nothing and said nothing.
template <typename Owner, typename T, typename F>
requires std::is_base_of_v<QObject, Owner> Binding bind(Owner* owner, QBindable<T> bindable, F apply) {
    static_assert(std::is_invocable_v<F&, const T&>, "apply must take the property's value");
    if (!owner || !bindable.isValid()) {
        qCWarning(lcBind) << "bind() needs an owner and a valid property; nothing is bound";
        return Binding();
    }
    struct State {
        QBindable<T> bindable;
        F apply;
        std::optional<T> last;
    };
    auto state = std::make_shared<State>(State{bindable, std::move(apply), std::nullopt});
    auto* subscription = new bind_detail::Subscription(owner);
    Binding handle(subscription);
    subscription->notifier = bindable.addNotifier([state] {
        // apply may destroy the owner, and with it this closure: keep what it uses alive.
        const std::shared_ptr<State> keep = state;
        T value = keep->bindable.value();
        if constexpr (QTypeTraits::has_operator_equal_v<T>) {
            if (keep->last && *keep->last == value)
                return;
            keep->last = value;
        }
        std::invoke(keep->apply, std::as_const(value));
    });
    T value = bindable.value();
    if constexpr (QTypeTraits::has_operator_equal_v<T>)
        state->last = value;
    std::invoke(state->apply, std::as_const(value));
    return handle;
}

// For a view drawn from several properties: calls apply() now and, after any of them changed,
// once in a later turn of the event loop, however many of them changed in between; so the view
// is drawn from the batch's final values and once per turn. Ends with its owner, or earlier with
// the returned Binding's reset().
Binding bindAll(QObject* owner, std::initializer_list<QUntypedBindable> properties,
                std::function<void()> apply);

} // namespace zanth
