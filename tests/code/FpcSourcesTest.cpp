// The structure reader on the Free Pascal sources, when they are installed: well-formed
// outlines everywhere, and the share of method bodies paired with their declarations, across
// a unit and the include files beside it.
#include "OutlineInvariants.h"

#include "code/OutlineWithIncludes.h"
#include "code/SymbolPairing.h"
#include "code/UnitOutline.h"
#include "documents/DocumentLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kFpcSources = "/usr/share/fpcsrc";

std::vector<std::string> PascalFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    if (!fs::is_directory(kFpcSources, error)) {
        return files;
    }
    for (fs::recursive_directory_iterator it(kFpcSources, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) {
            continue;
        }
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".pas" || ext == ".pp" || ext == ".inc" || ext == ".lpr" || ext == ".dpr" || ext == ".p") {
            files.push_back(it->path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// GCC says it builds with the address sanitizer by a macro, clang by a feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELLORA_CLANG_ASAN 1
#endif
#endif
#ifndef QUELLORA_CLANG_ASAN
#define QUELLORA_CLANG_ASAN 0
#endif

// QUELLORA_FPC_STRIDE=n reads every n-th file; by default every file, and every fourth
// under the address sanitizer, which makes the reading several times slower.
std::size_t Stride()
{
#if defined(__SANITIZE_ADDRESS__) || QUELLORA_CLANG_ASAN
    constexpr long kDefaultStride = 4;
#else
    constexpr long kDefaultStride = 1;
#endif
    const char* stride = std::getenv("QUELLORA_FPC_STRIDE");
    const long value = stride != nullptr ? std::atol(stride) : kDefaultStride;
    return value > 0 ? static_cast<std::size_t>(value) : 1;
}

TEST(FpcSources, EveryFileGivesAWellFormedOutlineAndBodiesFindTheirDeclarations)
{
    const std::vector<std::string> files = PascalFiles();
    if (files.empty()) {
        GTEST_SKIP() << "no Free Pascal sources under " << kFpcSources;
    }
    std::size_t read = 0;
    std::size_t bodies = 0;
    std::size_t paired = 0;
    std::size_t elsewhere = 0;
    std::size_t includedBodies = 0; // of `bodies`, those in an include file
    std::size_t includedPaired = 0;
    std::map<std::string, std::size_t> unpairedByKind;
    std::vector<std::string> unpairedSamples;
    for (std::size_t f = 0; f < files.size(); f += Stride()) {
        TLineList lines;
        try {
            LoadPlainFileLines(files[f], lines);
        } catch (const std::exception&) {
            continue;
        }
        const TUnitOutline alone = ReadUnitOutline(lines);
        ++read;
        const std::string problem = OutlineProblem(lines, alone);
        ASSERT_EQ(problem, "") << files[f];
        // With the include files beside it, so that bodies in an include pair with the unit's classes.
        const TUnitOutline outline = ReadOutlineWithIncludes(
            files[f], lines, [](std::string_view name, std::string_view from) { return ResolveBesideFile(name, from, false); });
        // Method bodies in a unit's implementation section, or in a file included there, whose
        // class the unit or its includes declare.
        auto inImplementation = [&outline](const TCodeSymbol& s) {
            int p = s.parent;
            while (p >= 0 && outline.symbols[static_cast<std::size_t>(p)].kind == TCodeSymbolKind::skInclude) {
                p = outline.symbols[static_cast<std::size_t>(p)].parent;
            }
            return p >= 0 && outline.symbols[static_cast<std::size_t>(p)].kind == TCodeSymbolKind::skImplementationSection;
        };
        for (const TCodeSymbol& s : outline.symbols) {
            if (!IsRoutineKind(s.kind) || !s.isBody || s.isLocal || s.name.find('.') == std::string::npos ||
                !inImplementation(s)) {
                continue;
            }
            ++bodies;
            includedBodies += s.file != 0 ? 1 : 0;
            if (s.paired >= 0) {
                ++paired;
                includedPaired += s.file != 0 ? 1 : 0;
                continue;
            }
            // Classes of another file (an include, another unit) are not this reader's to find.
            const std::string owner = PairingKey(s.name.substr(0, s.name.rfind('.')));
            const bool ownerHere = std::any_of(outline.symbols.begin(), outline.symbols.end(), [&](const TCodeSymbol& t) {
                return IsStructuredTypeKind(t.kind) && PairingKey(t.name) == owner.substr(owner.rfind('.') + 1);
            });
            if (!ownerHere) {
                --bodies;
                includedBodies -= s.file != 0 ? 1 : 0;
                ++elsewhere;
                continue;
            }
            ++unpairedByKind[std::string(CodeSymbolKindName(s.kind))];
            if (unpairedSamples.size() < 40) {
                unpairedSamples.push_back(files[f] + ":" + std::to_string(s.nameBegin.line + 1) + " " + s.name);
            }
        }
    }
    std::cout << "read " << read << " files; method bodies with their class in the same file: " << bodies
              << ", paired: " << paired << " (" << (bodies ? 100.0 * static_cast<double>(paired) / static_cast<double>(bodies) : 100.0)
              << " %); of them in include files: " << includedBodies << ", paired: " << includedPaired
              << "; bodies whose class another file declares: " << elsewhere << "\n";
    for (const auto& [kind, count] : unpairedByKind) {
        std::cout << "  unpaired " << kind << ": " << count << '\n';
    }
    for (const std::string& sample : unpairedSamples) {
        std::cout << "  " << sample << '\n';
    }
    // Bodies in the unit's own text; those in includes are reported above. Methods declared by
    // an include inside a class declaration are not read as members yet, so their bodies stay
    // unpaired and hold the share with includes below that of the files alone.
    EXPECT_GE(static_cast<double>(paired - includedPaired), 0.99 * static_cast<double>(bodies - includedBodies));
}

} // namespace
