// libFuzzer entry: any bytes read as an MSBuild or Lazarus project give what was read and never fail.
#include "FuzzCheck.h"

#include "project/DelphiProject.h"
#include "project/XmlDocument.h"
#include "project/XmlProjectReader.h"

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

} // namespace

// The first byte picks the reader; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const TXmlDocument document = ParseXml(text);
    // A document without a fault has its root element.
    FUZZ_CHECK(!document.error.empty() || document.root != nullptr);
    if (data[0] % 3 == 0) {
        // A folder that is not there: the main source is never found, Exists() never holds.
        CheckUnits(ReadDelphiProject(text, "/nonexistent-project/p.dproj"));
    } else if (data[0] % 3 == 1) {
        const TProjectFile group = ReadProjectGroup(text, "/nonexistent-project/g.groupproj");
        FUZZ_CHECK(group.units.empty());
    } else {
        CheckUnits(ReadLazarusProject(text));
    }
    return 0;
}
