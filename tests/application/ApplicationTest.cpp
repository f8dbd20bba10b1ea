// The application object: exceptions escaping event handlers are reported and the program goes on.
#include "app/Application.h"

#include "platform/Exceptions.h"

#include <QEvent>
#include <QKeySequence>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Checks that exceptions thrown while events are handled end up as one message each and leave the
// program running. main() builds a single application object for all tests and installs a reporter
// that appends to this list. The list is shared, so tests that read it clear it first. Other tests
// cover the error box itself and the German texts.
QStringList g_reports;

// Throws what kind selects, but only for QEvent::User; other events take QObject's normal path.
// With none it accepts the event.
class Thrower : public QObject {
public:
    enum class TKind { none, exception, standard, unknown };
    TKind kind = TKind::none;
    int handled = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User) {
            return QObject::event(event);
        }
        // Counted before the throw, so a delivery that fails is included.
        ++handled;
        switch (kind) {
        case TKind::exception:
            throw EFOpenError("Datei x.pas kann nicht geöffnet werden. Zugriff verweigert");
        case TKind::standard:
            throw std::runtime_error("standard failure");
        case TKind::unknown:
            // An int has no message to read, so this reaches the handling for unknown types.
            throw 42;
        case TKind::none:
            break;
        }
        return true;
    }
};

TEST(Application, ExceptionsFromEventHandlersAreReportedWithTheirMessage)
{
    struct Case {
        Thrower::TKind kind;
        const char* report;
    };
    const Case cases[] = {
        {Thrower::TKind::exception, "Datei x.pas kann nicht geöffnet werden. Zugriff verweigert"},
        {Thrower::TKind::standard, "standard failure"},
        {Thrower::TKind::unknown, "Unbekannter Fehler"},
    };
    for (const Case& c : cases) {
        g_reports.clear();
        Thrower thrower;
        thrower.kind = c.kind;
        QEvent event(QEvent::User);
        // The exception must not come out of sendEvent(); a failed delivery shows only as false.
        EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
        // Comparing the whole list also proves that there was exactly one report.
        EXPECT_EQ(g_reports, QStringList{QString::fromUtf8(c.report)});

        // The next event is delivered as usual.
        thrower.kind = Thrower::TKind::none;
        QEvent next(QEvent::User);
        EXPECT_TRUE(QCoreApplication::sendEvent(&thrower, &next));
        EXPECT_EQ(thrower.handled, 2);
    }
}

TEST(Application, TheMessageLoopGoesOnAfterAFailingHandler)
{
    g_reports.clear();
    bool later = false;
    QTimer::singleShot(0, [] { throw Exception("failed in a slot"); });
    // Queued behind the throwing timer, and the only thing that ends the loop. If the exception
    // stopped event handling, exec() would not return normally.
    QTimer::singleShot(0, [&later] {
        later = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_TRUE(later);
    EXPECT_EQ(g_reports, QStringList{QStringLiteral("failed in a slot")});
}

TEST(Application, FailuresOutsideEventDeliveryAreReportedTheSameWay)
{
    g_reports.clear();
    try {
        throw EReadError("Stream-Lesefehler");
    } catch (...) {
        // Takes no argument, so it must be called inside the catch block, while the exception is
        // still the current one.
        TApplication::HandleException();
    }
    EXPECT_EQ(g_reports, QStringList{QStringLiteral("Stream-Lesefehler")});
}

TEST(Application, TheErrorBoxShowsTheMessageAsWritten)
{
    // A path may hold anything a file name can, markup included.
    const QString message = QStringLiteral("Datei /tmp/a<br>b.pas kann nicht geöffnet werden.");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    // ShowException() blocks while the box is open, so the look at the box is queued beforehand
    // and runs in the box's own event loop. If no box is found, shown stays empty and the test
    // fails.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            format = box->textFormat();
            box->done(QMessageBox::Ok);
        }
    });
    TApplication::ShowException(message);
    EXPECT_EQ(shown, message);
    // With AutoText, the "<br>" could be taken for markup and turned into a line break.
    EXPECT_EQ(format, Qt::PlainText);
}

TEST(Application, GermanTranslationsAreInstalled)
{
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText), QStringLiteral("Strg+O"));
    // Qt's dialogs format dates and sizes with the default locale.
    EXPECT_EQ(QLocale().toString(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(QLocale().monthName(12, QLocale::ShortFormat), QStringLiteral("Dez."));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is created, so this has to come
    // earlier. A platform already set in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    InstallGermanTranslations(application);
    application.SetExceptionReporter([](const QString& message) { g_reports << message; });
    return RUN_ALL_TESTS();
}
