// The application object: German Qt texts and a last stop for exceptions from event handlers.
#include "app/Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTranslator>

#include <exception>

namespace {

// Where a failure goes when there is no application object of ours to show it.
Q_LOGGING_CATEGORY(lcReport, "quellora.report")

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv), m_reporter(&TApplication::ShowException)
{
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // Qt must never see an exception unwind through its event loop.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Report(QString::fromUtf8(error.what()));
    } catch (...) {
        Report(QStringLiteral("Unbekannter Fehler"));
    }
    return false;
}

void TApplication::Report(const QString& message)
{
    // An exception thrown while its predecessor is still on screen is dropped rather
    // than stacking message boxes without end.
    if (m_reporting || !m_reporter) {
        return;
    }
    m_reporting = true;
    try {
        m_reporter(message);
    } catch (...) {
    }
    m_reporting = false;
}

void TApplication::ShowException(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Messages quote paths, which may hold anything, markup included.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TApplication::HandleException()
{
    QString message;
    try {
        throw;
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    if (auto* application = qobject_cast<TApplication*>(QCoreApplication::instance())) {
        application->Report(message);
    } else {
        qCWarning(lcReport, "%s", qUtf8Printable(message));
    }
}

bool InstallGermanTranslations(QCoreApplication& application)
{
    // Dates, numbers and sizes in Qt's own dialogs follow the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
