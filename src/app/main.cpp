// Program start: the application object and the main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quellora"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quellora"));
    window.resize(730, 453);
    window.show();
    return QApplication::exec();
}
