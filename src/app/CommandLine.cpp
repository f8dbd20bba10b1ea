// The program's command line.
#include "app/CommandLine.h"

#include "Version.h"
#include "shell/NativePath.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Qt's own options: the application objects and the X11 and Wayland platforms take these
// out of argv, the first list with the value in the next argument.
constexpr std::array<std::string_view, 17> kToolkitOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "display", "name", "session", "style", "stylesheet",
    "visual", "im"};
// These stand alone on the command line: WithoutToolkitOptions drops the one word and never the
// argument after it. A flag moved into the list above would take a file name with it.
constexpr std::array<std::string_view, 6> kToolkitFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                                            "testability"};

bool Contains(const auto& list, std::string_view name) { return std::find(list.begin(), list.end(), name) != list.end(); }

} // namespace

// Goes through the arguments once, with two flags as its state. The first help, version or unknown
// option returns at once, so what follows is not looked at: "--help --foo" asks for help, "--foo
// --help" is an error. Files collected before that stay in the result, so the caller has to look
// at request first.
TCommandLine ParseCommandLine(const QStringList& arguments, const QString& currentDir)
{
    TCommandLine result;
    const QDir dir(currentDir);
    bool options = true;
    bool expectProject = false;
    for (const QString& argument : arguments) {
        // Tested before the options, so the argument after --project is taken as it stands:
        // "--project --help" names a project called "--help".
        if (expectProject) {
            result.projects.append(QDir::cleanPath(dir.absoluteFilePath(argument)));
            expectProject = false;
        } else if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            result.request = TCommandLine::TRequest::crHelp;
            return result;
        } else if (options && (argument == QLatin1String("--version") || argument == QLatin1String("-v"))) {
            result.request = TCommandLine::TRequest::crVersion;
            return result;
        } else if (options && argument == QLatin1String("--project")) {
            expectProject = true;
        } else if (options && argument.startsWith(QLatin1String("--project="))) {
            // 10 is the length of "--project=", so "--project=a/b.dpr" leaves "a/b.dpr".
            result.projects.append(QDir::cleanPath(dir.absoluteFilePath(argument.mid(10))));
        } else if (options && argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            result.request = TCommandLine::TRequest::crError;
            result.error = QStringLiteral("quellora: unbekannte Option \u201E%1\u201C").arg(argument);
            return result;
        } else {
            // Works on the text of the path alone, without asking whether the file exists. With
            // currentDir /home/a, "../b.pas" becomes /home/b.pas, and an absolute path keeps its
            // place.
            result.files.append(QDir::cleanPath(dir.absoluteFilePath(argument)));
        }
    }
    // Still set here only when --project was the last argument.
    if (expectProject) {
        result.request = TCommandLine::TRequest::crError;
        result.error = QStringLiteral("quellora: \u201E--project\u201C braucht einen Ordner oder eine Projektdatei");
    }
    return result;
}

QStringList WithoutToolkitOptions(const QStringList& arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Qt reads "--style" as "-style", and a lone "--" as nothing of its own.
        QString name = argument.startsWith(QLatin1String("--")) ? argument.mid(2) : argument.mid(1);
        // File names, "-" and "--" pass through unchanged. The name cut from an argument without a
        // dash is meaningless, so this test has to come before its use.
        if (!argument.startsWith(QLatin1Char('-')) || name.isEmpty()) {
            kept.append(argument);
            continue;
        }
        // In "-style=fusion" the value is part of the word, so the next argument must stay.
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool hasValue = equals >= 0;
        if (hasValue) {
            name.truncate(equals);
        }
        const QByteArray key = name.toLatin1();
        // A view into key, which must live as long as option is used.
        const std::string_view option(key.constData(), static_cast<std::size_t>(key.size()));
        if (Contains(kToolkitOptionsWithValue, option)) {
            if (!hasValue) {
                // "-style fusion a.pas" leaves "a.pas". When the option comes last, i passes the
                // end and the loop stops.
                ++i; // and its value
            }
        } else if (!Contains(kToolkitFlags, option) || hasValue) {
            // A flag written with a value, such as "-reverse=1", is kept too, and ParseCommandLine
            // then reports it as unknown.
            kept.append(argument);
        }
    }
    return kept;
}

// Starts at 1 to leave out the program name; an argc of 0 or 1 gives an empty list.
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
        "Jede DATEI \u00F6ffnet in einem eigenen Dokumentfenster, in der angegebenen Reihenfolge;\n"
        "ein Ordner und eine Projektdatei (.lpi, .lpk, .dproj) \u00F6ffnen im Fenster \u201EProjekt\u201C.\n"
        "L\u00E4uft Quellora schon, \u00F6ffnet das laufende Fenster die Dateien.\n"
        "\n"
        "  -h, --help     diese Hilfe anzeigen und beenden\n"
        "  -v, --version  Versionsnummer anzeigen und beenden\n"
        "  --project PROJEKT  auch eine .dpr, .dpk oder .lpr als Projekt \u00F6ffnen\n");
}

QString VersionText()
{
    // Pointer and size are passed together, so the conversion does not depend on a terminating
    // null.
    const QString version = QString::fromUtf8(kQuelloraVersion.data(), static_cast<qsizetype>(kQuelloraVersion.size()));
    return QStringLiteral("Quellora %1\n").arg(version);
}
