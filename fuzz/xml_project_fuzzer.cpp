// libFuzzer entry: any bytes read as an MSBuild or Lazarus project, or expanded as Lazarus macros, give what was read and never fail.
#include "FuzzCheck.h"

#include "project/DelphiProject.h"
#include "project/LazarusMacros.h"
#include "project/LazarusProject.h"
#include "project/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void CheckUnits(const TProjectFile& project)
{
    for (const TProjectUnitRef& unit : project.units) {
        FUZZ_CHECK(!unit.fileName.empty()); // an entry without a file is not a unit
    }
    for (const std::string& path : project.searchPaths) {
        FUZZ_CHECK(!path.empty() && path.find(';') == std::string::npos);
    }
}

void CheckLazarus(std::string_view text)
{
    const TProjectFile project =
        ReadLazarusProject(text, "/project", {"Debug", ""}, {"/usr/lib/lazarus/3.0", "3.2.2", ""});
    CheckUnits(project);
    // The mode read is one the file declares, or none when it declares none.
    FUZZ_CHECK(project.chosen.configuration.empty() == project.configurations.empty());
    for (const std::string& define : project.defines) {
        FUZZ_CHECK(!define.empty() && define.find_first_of(" =:'\"") == std::string::npos);
    }
}

// Lines "Name=value" before the last set macros; the last line is expanded.
void CheckMacros(std::string_view text)
{
    TLazarusMacros macros = TLazarusMacros::LinuxDefaults({"/usr/lib/lazarus/3.0", "3.2.2", ""});
    std::size_t lineStart = 0;
    std::size_t lineEnd = text.find('\n');
    while (lineEnd != std::string_view::npos) {
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
            macros.Set(line.substr(0, equals), std::string(line.substr(equals + 1)));
        }
        lineStart = lineEnd + 1;
        lineEnd = text.find('\n', lineStart);
    }
    const std::string_view last = text.substr(lineStart);
    const TLazarusMacros::TExpansion expansion = macros.Expand(last);
    FUZZ_CHECK(expansion.text.size() <= TLazarusMacros::kMaxLength);
    if (last.find('$') == std::string_view::npos) {
        FUZZ_CHECK(expansion.text == last.substr(0, TLazarusMacros::kMaxLength) && !expansion.leanedOnEmpty);
    }
    CustomOptionDefines(expansion.text);
}

} // namespace

// The first byte picks the reader; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        const TXmlDocument document = ParseXml(text);
        // A document without a fault has its root element.
        FUZZ_CHECK(!document.error.empty() || document.root != nullptr);
        // A folder that is not there: the main source is never found, Exists() never holds.
        CheckUnits(ReadDelphiProject(text, "/nonexistent-project/p.dproj"));
        break;
    }
    case 1: {
        const TProjectFile group = ReadProjectGroup(text, "/nonexistent-project/g.groupproj");
        FUZZ_CHECK(group.units.empty());
        break;
    }
    case 2:
        CheckLazarus(text);
        break;
    default:
        CheckMacros(text);
        break;
    }
    return 0;
}
