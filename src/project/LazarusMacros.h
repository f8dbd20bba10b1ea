// The $(Name) macros and $Name(…) functions in Lazarus project and package files, as a Linux build has them.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

// Where this machine has Lazarus and Free Pascal; empty parts are not installed.
struct TLazarusEnvironment {
    std::string lazarusDir; // e.g. /usr/lib/lazarus/3.0
    std::string fpcVersion; // e.g. 3.2.2
    // Debian keeps the built Lazarus in usr/lib and its sources in usr/share; this is
    // usr/share/lazarus/<the same version> when lazarusDir is the one in usr/lib.
    std::string lazarusSources;
};

// Looks below systemRoot ("/" on a real machine) in the Debian places:
// usr/lib/lazarus/<version>, else usr/share/lazarus/<version> (the highest version;
// "default" when that is all there is), usr/lib/x86_64-linux-gnu/fpc/<version> and
// usr/lib/fpc/<version>. Only folder listings; nothing is run.
TLazarusEnvironment DetectLazarusEnvironment(const std::string& systemRoot);
// DetectLazarusEnvironment("/"), looked up once per process.
const TLazarusEnvironment& InstalledLazarusEnvironment();

// Names match without regard to ASCII case, as the IDE has them. Expand replaces
// $(Name) by its value, itself expanded, and an unknown name by nothing; the
// functions $MakeDir, $MakeFile, $Path, $Name, $NameOnly and $Ext take their expanded
// argument; any other function gives nothing, and a '$' that starts neither stays.
// Bounded: values nest at most kMaxDepth deep, a result stops growing at kMaxLength,
// and all the Expand calls on one table together take at most kMaxWork steps inside
// values and arguments (a byte copied, a macro looked up): function arguments are
// expanded on their own and could otherwise multiply the work, and a file could ask
// for that in every path. The text given is copied outside the budget: that is
// linear in the file. Past the budget, expansions give what they had, leanedOnEmpty.
class TLazarusMacros {
public:
    static constexpr int kMaxDepth = 8;
    static constexpr std::size_t kMaxLength = 64u << 10;
    static constexpr std::size_t kMaxWork = 4u << 20;

    // TargetOS linux, TargetCPU x86_64, SrcOS unix, SrcOS2 empty, LCLWidgetType gtk2,
    // LazarusDir (with a trailing '/') and FPCVer from the environment.
    static TLazarusMacros LinuxDefaults(const TLazarusEnvironment& environment);

    // A folder's value gets a trailing '/', as the IDE gives $(ProjPath): both
    // "$(ProjPath)lib" and "$(ProjPath)/lib" then name the same folder.
    void Set(std::string_view name, std::string value);
    void SetFolder(std::string_view name, std::string_view folder);

    struct TExpansion {
        std::string text;
        bool leanedOnEmpty = false; // some macro or function on the way gave nothing
    };
    TExpansion Expand(std::string_view text);

private:
    void ExpandInto(std::string_view text, int depth, TExpansion& out);
    std::unordered_map<std::string, std::string> m_values; // lower-cased name to value
    std::size_t m_work = 0;
};
