// The program's command line.
#include "app/CommandLine.h"

#include "Version.h"
#include "shell/NativePath.h"

#include <QDir>

TCommandLine ParseCommandLine(const QStringList& arguments, const QString& currentDir)
{
    TCommandLine result;
    const QDir dir(currentDir);
    bool options = true;
    for (const QString& argument : arguments) {
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            result.request = TCommandLine::TRequest::crHelp;
            return result;
        } else if (options && (argument == QLatin1String("--version") || argument == QLatin1String("-v"))) {
            result.request = TCommandLine::TRequest::crVersion;
            return result;
        } else if (options && argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            result.request = TCommandLine::TRequest::crError;
            result.error = QStringLiteral("quellora: unbekannte Option \u201E%1\u201C").arg(argument);
            return result;
        } else {
            result.files.append(QDir::cleanPath(dir.absoluteFilePath(argument)));
        }
    }
    return result;
}

QStringList DecodeArguments(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(NativePath::Decode(argv[i]));
    }
    return arguments;
}

QString UsageText()
{
    return QStringLiteral(
        "Aufruf: quellora [OPTION] [DATEI]...\n"
        "Zeigt Pascal-Quelltexte und Delphi-Formulardateien (.dfm, .nfm, .frm) an.\n"
        "Jede DATEI \u00F6ffnet in einem eigenen Dokumentfenster, in der angegebenen Reihenfolge.\n"
        "L\u00E4uft Quellora schon, \u00F6ffnet das laufende Fenster die Dateien.\n"
        "\n"
        "  -h, --help     diese Hilfe anzeigen und beenden\n"
        "  -v, --version  Versionsnummer anzeigen und beenden\n");
}

QString VersionText()
{
    const QString version = QString::fromUtf8(kQuelloraVersion.data(), static_cast<qsizetype>(kQuelloraVersion.size()));
    return QStringLiteral("Quellora %1\n").arg(version);
}
