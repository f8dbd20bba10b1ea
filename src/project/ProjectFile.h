// What a project file says: its units in order, their forms, its search paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Paths are as the project writes them ('\' or '/', relative to its folder).
struct TProjectUnitRef {
    std::string unitName; // as written; the file's stem when the project names only a file
    std::string fileName; // "in '…'", Include=, Filename; empty when only the name is given
    std::string formName; // {Form1}, <Form>, ComponentName; empty when there is none
    bool hasForm = false; // the project says the unit has a form, named or not
};

// Which of the configurations (Delphi: Config and Platform; Lazarus: a build mode in
// configuration) a project is read in; empty parts take the project's own defaults.
struct TProjectChoice {
    std::string configuration;
    std::string platform;
};

struct TProjectFile {
    std::string mainSource; // an MSBuild project's .dpr/.dpk; empty otherwise
    std::vector<TProjectUnitRef> units;
    std::vector<std::string> includes; // {$I …} in a Pascal project
    std::vector<std::string> searchPaths;
    std::vector<std::string> includePaths;
    // What the compiler is told besides the files, in order: defined symbols, and the unit
    // scope prefixes a dotted unit name may leave out ("Vcl" lets "Forms" be Vcl.Forms).
    std::vector<std::string> defines;
    std::vector<std::string> namespaces;
    // Packages the project or package requires, by name, as written.
    std::vector<std::string> requiredPackages;
    // Beside each of them, the package file a Lazarus requirement suggests (DefaultFilename,
    // relative to the requiring file's folder), as written; empty where it gives none.
    std::vector<std::string> requiredPackageFiles;
    // A project group's projects, as written (paths relative to the group's folder).
    std::vector<std::string> groupProjects;
    // The configurations and platforms the project declares, and the ones it was read in.
    std::vector<std::string> configurations;
    std::vector<std::string> platforms;
    TProjectChoice chosen;
    // Set when the file is malformed (German); what was read before the fault stays.
    std::string error;
};

// Project files by extension: .dpr .dpk .lpr (Pascal), .dproj .groupproj (MSBuild), .lpi .lpk (Lazarus).
bool IsProjectFileName(std::string_view name);

// Reads the file named by path, in the configuration chosen, and hands it to the reader its
// extension calls for. Raises EFOpenError (German) when it cannot be read, is no regular
// file, or is larger than 64 MB; a FIFO or device is never opened.
TProjectFile ReadProjectFile(const std::string& path, const TProjectChoice& choice = {});

// The whole of a regular file of at most maxSize bytes, with the same errors.
std::string ReadWholeFile(const std::string& path, std::size_t maxSize = 64u << 20);

// Splits a ';'-separated list of paths, trimming blanks and dropping empty parts.
std::vector<std::string> SplitPathList(std::string_view list);
