// Program start: the application object, its title, the main window and the message loop.
#include "app/Application.h"
#include "app/ImageList.h"
#include "app/Main.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    InstallGermanTranslations(application);
    // The main window names its settings folder after the title while it is created.
    QApplication::setApplicationName(QStringLiteral("Quellora"));
    QApplication::setWindowIcon(ProgramIcon());
    TMainForm mainForm;
    mainForm.show();
    return QApplication::exec();
}
