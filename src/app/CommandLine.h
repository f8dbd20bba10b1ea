// The program's command line: files to open, --help and --version.
#pragma once

#include <QString>
#include <QStringList>

struct TCommandLine {
    enum class TRequest { crOpen, crHelp, crVersion, crError };
    TRequest request = TRequest::crOpen;
    QStringList files; // absolute paths, in the order given
    QStringList projects; // --project PATH: opened in the project panel, .dpr and .lpr too
    QString error;     // the German message for crError
};

// arguments without the program name. Options: -h/--help, -v/--version,
// --project PATH (or --project=PATH); "--"
// ends the options; "-" alone and everything else is a file, made absolute
// against currentDir so that another process can open it too.
TCommandLine ParseCommandLine(const QStringList& arguments, const QString& currentDir);

// arguments without the options Qt takes for itself (-platform NAME, -style=NAME, -reverse
// and the like, with one dash or two), so that the command line can be judged before the
// application object exists, with no display to connect to. What Qt would leave, stays.
QStringList WithoutToolkitOptions(const QStringList& arguments);

// argv[1] to argv[argc - 1], decoded as file names are, so that every byte of a name survives.
QStringList DecodeArguments(int argc, const char* const* argv);

// The German usage text for --help, and on stderr after a wrong option.
QString UsageText();
QString VersionText();
