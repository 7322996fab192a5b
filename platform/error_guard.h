#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace platform {

// Runs a handler; an exception that leaves it is shown in the application's default error
// box (caption the application's title, text the exception's message, OK, error icon) and
// the program goes on. Nothing is rethrown.
void Guard(const std::function<void()>& handler);

// Runs a handler that no user command started (a timer's tick, an event of a socket, a serial
// port or the relay's server) inside Guard. The boxes it raises, its error box among them, do
// not hold it up: they are shown once it has run to its end, each not while the same box is open
// (DeferredBoxes).
void RunUnattended(const std::function<void()>& step);

// The default error box for an exception caught elsewhere.
void ShowException(const std::exception& error);
// The text the default error box shows for an exception: Message() of ours, what() of
// another std::exception.
QString ExceptionText(const std::exception& error);
// For exceptions that are no std::exception.
extern const QString UnknownExceptionText;

namespace detail {

template <typename F, typename Tuple, std::size_t... I>
constexpr bool InvocableWithPrefix(std::index_sequence<I...>)
{
    return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>;
}

// Calls f with as many of the leading arguments as it takes (as Qt does for slots).
template <std::size_t N, typename F, typename Tuple>
void CallWithLeading(F& f, Tuple& args)
{
    if constexpr (InvocableWithPrefix<F, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            f(std::get<I>(args)...);
        }(std::make_index_sequence<N>{});
    } else if constexpr (N > 0) {
        CallWithLeading<N - 1>(f, args);
    } else {
        static_assert(N > 0, "the handler takes none of the signal's arguments");
    }
}

// A handler for connect() whose every call runs through run, the signal's leading arguments
// that the handler takes passed on.
template <typename F>
auto RunEachCall(void (*run)(const std::function<void()>&), F handler)
{
    return [run, handler = std::move(handler)](auto&&... args) mutable {
        run([&]() {
            auto all = std::forward_as_tuple(args...);
            CallWithLeading<sizeof...(args)>(handler, all);
        });
    };
}

} // namespace detail

// Wraps a handler for connect(): every call runs inside Guard.
template <typename F>
auto Guarded(F handler)
{
    return detail::RunEachCall(&Guard, std::move(handler));
}

// Wraps a handler of an event that no user command raised: every call runs through
// RunUnattended.
template <typename F>
auto Unattended(F handler)
{
    return detail::RunEachCall(&RunUnattended, std::move(handler));
}

// Application object that also guards event handlers reached without a signal (show,
// resize, paint, close events), so that no exception crosses Qt's event loop.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
