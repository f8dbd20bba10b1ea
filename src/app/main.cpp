// Program start: the command line, the application object, its title, the main window and the message loop.
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/ImageList.h"
#include "app/Main.h"
#include "app/SingleInstance.h"
#include "platform/BackgroundJob.h"
#include "shell/NativePath.h"

#include <QTimer>

#include <cstdio>

namespace {

void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// --help, --version and a wrong option answer before the application object exists, so
// they need no display; Qt's own options are left for it to take.
int AnswerEarly(int argc, char** argv)
{
    const TCommandLine commandLine =
        ParseCommandLine(WithoutToolkitOptions(DecodeArguments(argc, argv)), NativePath::CurrentDir());
    if (commandLine.request == TCommandLine::TRequest::crError) {
        Print(stderr, commandLine.error + QLatin1Char('\n') + UsageText());
        return 2;
    }
    if (commandLine.request == TCommandLine::TRequest::crHelp) {
        Print(stdout, UsageText());
        return 0;
    }
    if (commandLine.request == TCommandLine::TRequest::crVersion) {
        Print(stdout, VersionText());
        return 0;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int exitCode = AnswerEarly(argc, argv); exitCode >= 0) {
        return exitCode;
    }
    TApplication application(argc, argv);
    // Qt has taken its own options (-platform and the like) out of argc and argv by now.
    const TCommandLine commandLine = ParseCommandLine(DecodeArguments(argc, argv), NativePath::CurrentDir());
    if (commandLine.request == TCommandLine::TRequest::crError) {
        Print(stderr, commandLine.error + QLatin1Char('\n') + UsageText());
        return 2;
    }
    InstallGermanTranslations(application);
    // The main window names its settings folder after the title while it is created.
    QApplication::setApplicationName(QStringLiteral("Quellora"));
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));

    TSingleInstance instance(QDBusConnection::sessionBus());
    // A running window cannot be told to read a .dpr as a project, so --project opens one of its own.
    if (!instance.Claim() && commandLine.projects.isEmpty() && instance.HandOff(commandLine.files)) {
        return 0;
    }
    int exitCode = 0;
    {
        TMainForm mainForm;
        instance.Serve(mainForm);
        mainForm.show();
        if (!commandLine.projects.isEmpty()) {
            QTimer::singleShot(0, &mainForm, Guarded([&mainForm, projects = commandLine.projects] {
                                   for (const QString& project : projects) {
                                       mainForm.OpenProject(project);
                                   }
                               }));
        }
        if (!commandLine.files.isEmpty()) {
            // From the event loop, the window shown: a file that cannot be opened says why in its
            // own window and the others still open; any other failure is reported as a command's is.
            QTimer::singleShot(0, &mainForm,
                               Guarded([&mainForm, files = commandLine.files] { mainForm.ShowDocuments(files); }));
        }
        exitCode = QApplication::exec();
    }
    // Workers post to the application object: let the last of them end before it goes.
    TBackgroundJob::WaitForAllWorkers();
    return exitCode;
}
