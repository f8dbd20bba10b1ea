// libFuzzer entry: MSBuild conditions and property definitions of any bytes stay bounded and never fail.
#include "FuzzCheck.h"

#include "project/MsBuildEvaluator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Each line is "Name=value" (a property defined, expanded on the way) or, without '=',
// a condition. Lines are cut at '\n', so a megabyte condition is one line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A folder that is not there: Exists() looks, and finds nothing to open.
    TMsBuildEvaluator evaluator("/nonexistent-fuzz/p.dproj");
    evaluator.SetGlobal("Config", "Debug");
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && equals > 0 && line.substr(0, equals).find_first_of("'$( !") == std::string_view::npos) {
            const std::string_view name = line.substr(0, equals);
            evaluator.Define(name, line.substr(equals + 1));
            FUZZ_CHECK(evaluator.Get(name).size() <= TMsBuildEvaluator::kMaxValue);
        } else {
            // Whatever it says, a condition is true or false, and the same twice.
            const bool holds = evaluator.Holds(line);
            FUZZ_CHECK(holds == evaluator.Holds(line));
        }
        FUZZ_CHECK(evaluator.Expand(line).size() <= TMsBuildEvaluator::kMaxValue);
        start = end + 1;
    }
    FUZZ_CHECK(evaluator.Get("Config") == "Debug"); // a global property stays
    return 0;
}
