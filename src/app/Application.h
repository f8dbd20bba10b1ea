// The application object: German Qt texts and a last stop for exceptions from event handlers.
#pragma once

#include <QApplication>

#include <functional>
#include <utility>

class TApplication : public QApplication {
    Q_OBJECT
public:
    // Shows an exception's message to the user; replaceable so tests can record it.
    using TExceptionReporter = std::function<void(const QString& message)>;

    TApplication(int& argc, char** argv);

    // Delivers the event; an exception escaping the handler is shown and the program goes on.
    bool notify(QObject* receiver, QEvent* event) override;

    void SetExceptionReporter(TExceptionReporter reporter) { m_reporter = std::move(reporter); }
    // The default report: a message box titled with the application's name.
    static void ShowException(const QString& message);
    // For a catch block outside the event delivery (a constructor's or destructor's
    // own work): reports the exception in flight the same way and returns.
    static void HandleException();

private:
    void Report(const QString& message);

    TExceptionReporter m_reporter;
    bool m_reporting = false;
};

// Loads Qt's own German texts (buttons, standard dialogs, "Strg+" in shortcuts) and makes
// German the default locale for dates and sizes. Returns false when the translation file is missing.
bool InstallGermanTranslations(QCoreApplication& application);

// Runs one handler that Qt calls (a slot, an event handler, a timer). An exception
// it raises is reported here, before it could unwind through Qt's frames, which
// are built without exception support.
template <typename Handler>
void RunGuarded(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        TApplication::HandleException();
    }
}

// A slot for connect() that calls the member function and reports what it raises.
// The signal's arguments are dropped: the commands take none.
template <typename Object, typename Method>
auto Guarded(Object* object, Method method)
{
    return [object, method] { RunGuarded([object, method] { (object->*method)(); }); };
}

// The same for any callable taking no arguments.
template <typename Function>
auto Guarded(Function function)
{
    return [function = std::move(function)] { RunGuarded(function); };
}
