// libFuzzer entry: any text read as a Pascal project or unit gives well-formed units and never fails.
#include "FuzzCheck.h"

#include "project/FormPartner.h"
#include "project/PascalProjectReader.h"
#include "project/ProjectEntry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TProjectFile project = ReadPascalProject(text);
    for (const TProjectUnitRef& unit : project.units) {
        // A name is a word, or words joined by dots: never empty, never from a comment or string.
        FUZZ_CHECK(!unit.unitName.empty());
        FUZZ_CHECK(unit.unitName.front() != '.');
        FUZZ_CHECK(unit.unitName.find_first_of("{}'\" \t\r\n") == std::string::npos);
        FUZZ_CHECK(unit.hasForm == !unit.formName.empty());
    }
    FUZZ_CHECK(project.error.empty());
    // The same text as a unit: whatever form it names is a form file's name.
    const std::string form = FormDirectiveOf(text);
    FUZZ_CHECK(form.empty() || IsFormFileName(form));
    return 0;
}
